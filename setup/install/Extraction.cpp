#include "Extraction.h"

#include "PackageEntry.h"
#include "StringTable.h"

namespace {

constexpr int kRemovalPasses = 64;

// True when `folder` is `root` or lies below it, by their texts.
bool isWithin(const std::string& folder, const std::string& root)
{
    return folder.size() >= root.size() && folder.compare(0, root.size(), root) == 0 &&
           (folder.size() == root.size() || folder[root.size()] == '\\');
}

// The folder without trailing separators, a drive's root ("C:\") kept whole.
std::string trimmedFolder(std::string folder)
{
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

} // namespace

Extraction::Extraction(ExtractionPlatform& platform, InstallState& state, const StringTable& strings)
    : platform_(platform), state_(state), strings_(strings)
{
}

void Extraction::prepare(InstallState& state)
{
    state.questionOpen = false;
    state.cancelRequested = false;
    state.finishing = false;
    state.unpackDone = false;
    state.unpackFailed = false;
}

void Extraction::waitWhileQuestionOpen()
{
    while (state_.questionOpen)
        platform_.pause();
}

int Extraction::onDataUnpacked(long long size)
{
    waitWhileQuestionOpen();
    if (cancelled())
        return 0;
    if (size > 0)
        progress_.add(static_cast<uint64_t>(size));
    platform_.showProgress(progress_.fraction());
    return 1;
}

bool Extraction::extractPackage(const std::string& archive, const std::string& destination)
{
    if (!platform_.openArchive(archive)) {
        platform_.reportOpenFailure(archive);
        return false;
    }
    state_.installedFiles.push_back(state_.installDir + "\\");
    bool result = true;
    std::string name;
    while (platform_.nextEntry(name)) {
        if (!isSafeEntryName(name)) {
            platform_.processEntry(false, destination);
            continue;
        }
        // Recorded first, so that a cancel also removes a half-written entry.
        state_.installedFiles.push_back(name);
        const int code = platform_.processEntry(true, destination);
        if (cancelled())
            break;
        if (code != 0) {
            platform_.reportEntryFailure(code, name);
            state_.cancelRequested = true;
            result = false;
            break;
        }
    }
    platform_.closeArchive();
    return result;
}

Extraction::Outcome Extraction::cancel()
{
    removeInstalledFiles();
    return Outcome::Cancelled;
}

Extraction::Outcome Extraction::run()
{
    progress_.start(declaredPackageBytes(strings_));
    platform_.showProgress(0.0f);
    const std::string destination = platform_.toOem(state_.installDir);
    const std::string insertDisk = strings_.text("MSG_INSERT_DISK");

    for (int n = 0; n < kPackageEntries; ++n) {
        waitWhileQuestionOpen();
        if (cancelled())
            return cancel();
        PackageEntry entry;
        if (!parsePackageEntry(strings_.text(packageKey(n).c_str()), entry))
            continue;
        while (!platform_.exists(entry.diskMarker)) {
            // A cancel (or a close) that came while the prompt was open.
            if (cancelled())
                return cancel();
            if (!platform_.askYesNo(insertDisk + " " + entry.diskMarker)) {
                state_.cancelRequested = true;
                return cancel();
            }
        }
        if (cancelled())
            return cancel();
        if (!extractPackage(entry.archive, destination))
            return Outcome::Failed;
    }
    return cancelled() ? cancel() : Outcome::Unpacked;
}

void Extraction::removeInstalledFiles()
{
    const std::vector<std::string>& files = state_.installedFiles;
    // A folder typed with a final backslash joins its entries with one.
    const std::string root = trimmedFolder(state_.installDir);
    std::string top = trimmedFolder(state_.createdFolder);
    if (top.empty() || !isWithin(root, top))
        top = root;
    platform_.beginRemoval(top);
    // A pass that removes nothing leaves the disk as it found it, and so
    // would every later one: the passes stop there.
    for (int pass = 0; pass < kRemovalPasses; ++pass) {
        bool removed = false;
        for (auto entry = files.rbegin(); entry != files.rend(); ++entry) {
            const bool full = entry->size() > 3 && (*entry)[1] == ':';
            const std::string path = full ? *entry : root + "\\" + *entry;
            removed |= platform_.deleteFile(path);
            // The emptied folders above, up to the installation folder or
            // the topmost folder setup made for it: the folders that were
            // there before the installation are not ours.
            std::string folder = path;
            while (!folder.empty() && folder.back() == '\\')
                folder.pop_back();
            for (size_t at = folder.find_last_of('\\'); at != std::string::npos; at = folder.find_last_of('\\')) {
                folder.resize(at);
                if (!isWithin(folder, top))
                    break;
                removed |= platform_.removeFolder(folder);
            }
            removed |= platform_.removeFolder(path);
        }
        if (!removed)
            break;
    }
}
