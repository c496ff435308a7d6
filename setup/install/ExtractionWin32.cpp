#include "ExtractionWin32.h"

#include "MessageBoxes.h"
#include "PackageEntry.h"
#include "SystemBoxes.h"
#include "UnrarLibraryWin32.h"
#include "LongPath.h"
#include "WindowsVersion.h"

#include <windows.h>

#include <atomic>
#include <vector>

namespace {

// The library's data callback carries no context: the open archive's
// extraction is program-wide.
std::atomic<Extraction*> g_receiver{nullptr};

int PASCAL onData(unsigned char*, int size)
{
    Extraction* receiver = g_receiver;
    return receiver != nullptr ? receiver->onDataUnpacked(size) : 1;
}

std::string convert(const std::string& text, BOOL(WINAPI* fn)(LPCSTR, LPSTR, DWORD))
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    fn(buffer.data(), buffer.data(), static_cast<DWORD>(text.size()));
    return std::string(buffer.data(), text.size());
}

} // namespace

Win32ExtractionPlatform::Win32ExtractionPlatform(UnrarLibrary& library, std::function<void(float)> showProgress)
    : library_(library), showProgress_(std::move(showProgress))
{
}

bool Win32ExtractionPlatform::openArchive(const std::string& archive)
{
    std::vector<char> name(archive.begin(), archive.end());
    name.push_back(0);
    unrar::OpenArchiveData data{};
    data.arcName = name.data();
    data.openMode = unrar::kOpenExtract;
    HANDLE handle = library_.openArchive(&data);
    if (handle == nullptr)
        return false;
    archive_ = handle;
    g_receiver = extraction_;
    library_.setProcessDataProc(handle, onData);
    return true;
}

// Links, and names that would leave the folder in the library's own wide
// form (the form it writes by), are skipped here and never reach the
// extraction: nothing is written for them and nothing recorded. The skip's
// result is not needed: a broken archive ends at the next header.
bool Win32ExtractionPlatform::nextEntry(std::string& name)
{
    for (;;) {
        bool take = true;
        if (library_.readHeaderEx != nullptr) {
            unrar::HeaderDataEx header{};
            if (library_.readHeaderEx(archive_, &header) != 0)
                return false;
            header.fileName[sizeof header.fileName - 1] = 0;
            header.fileNameW[ARRAYSIZE(header.fileNameW) - 1] = 0;
            take = !isLinkEntry(header.redirType, header.hostOs, header.fileAttr) &&
                   isSafeEntryName(std::wstring(header.fileNameW));
            name = convert(header.fileName, OemToCharBuffA);
        } else {
            unrar::HeaderData header{};
            if (library_.readHeader(archive_, &header) != 0)
                return false;
            header.fileName[sizeof header.fileName - 1] = 0;
            take = !isLinkEntry(0, header.hostOs, header.fileAttr);
            name = convert(header.fileName, OemToCharBuffA);
        }
        if (take)
            return true;
        library_.processFile(archive_, unrar::kSkip, nullptr, nullptr);
    }
}

int Win32ExtractionPlatform::processEntry(bool extract, const std::string& destination)
{
    std::vector<char> folder(destination.begin(), destination.end());
    folder.push_back(0);
    return library_.processFile(archive_, extract ? unrar::kExtract : unrar::kSkip, folder.data(), nullptr);
}

void Win32ExtractionPlatform::closeArchive()
{
    library_.setProcessDataProc(archive_, nullptr);
    library_.closeArchive(archive_);
    archive_ = nullptr;
    g_receiver = nullptr;
}

bool Win32ExtractionPlatform::exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32ExtractionPlatform::askYesNo(const std::string& question)
{
    return ::askYesNo(question);
}

void Win32ExtractionPlatform::reportOpenFailure(const std::string& archive)
{
    showError(L"Cannot process package: %S", archive.c_str());
}

void Win32ExtractionPlatform::reportEntryFailure(int code, const std::string& name)
{
    showError(L"Unpack error. Code: %d (File:%S). Installation will not proceed", code, name.c_str());
}

void Win32ExtractionPlatform::showProgress(float fraction)
{
    if (showProgress_)
        showProgress_(fraction);
}

void Win32ExtractionPlatform::pause()
{
    Sleep(10);
}

std::string Win32ExtractionPlatform::toOem(const std::string& ansi)
{
    return convert(ansi, CharToOemBuffA);
}

namespace {

std::u16string wideOf(const std::string& ansi)
{
    const std::wstring text = toWide(ansi);
    return std::u16string(reinterpret_cast<const char16_t*>(text.c_str()), text.size());
}

} // namespace

// The removal works only below the installation folder (and on the folder
// itself once it is empty), judged by the final path of each object opened
// as itself: a link the user planted is never followed. What the unpacking
// wrote may lie deeper than MAX_PATH; the extended paths reach it.
void Win32ExtractionPlatform::beginRemoval(const std::string& installDir)
{
    removalRoots_ = OwnedRoots();
    removalRoots_.add(wideOf(installDir), OwnedRoots::Scope::ContentsAndFolder);
}

bool Win32ExtractionPlatform::deleteFile(const std::string& path)
{
    return deleteOwnedFile(removalRoots_, wideOf(path)) == OwnedRemoval::Removed;
}

bool Win32ExtractionPlatform::removeFolder(const std::string& path)
{
    return removeOwnedFolder(removalRoots_, wideOf(path)) == OwnedRemoval::Removed;
}
