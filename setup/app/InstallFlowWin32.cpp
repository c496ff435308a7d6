// The installation start, the unpacking thread, the cancel, and the close
// that counts as a cancel.
#include "Application.h"

#include "Audio.h"
#include "Extraction.h"
#include "ExtractionWin32.h"
#include "FolderAcl.h"
#include "Folders.h"
#include "InstallDirCheck.h"
#include "MessageBoxes.h"
#include "PathText.h"
#include "Registry.h"
#include "SpaceCheck.h"
#include "StagingFolder.h"
#include "UnrarLibraryWin32.h"
#include "WinHandles.h"
#include "WindowsVersion.h"

#include <windows.h>

#include <atomic>

// The library, the extraction and its thread. One installation start at a
// time; a new start reuses them.
class Unpacking {
public:
    explicit Unpacking(Application& app)
        : platform(library, [&app](float fraction) { app.progressScreen.setProgress(fraction); }),
          extraction(platform, app.install, strings())
    {
        platform.attach(extraction);
    }

    bool running() const { return thread.valid() && WaitForSingleObject(thread.get(), 0) == WAIT_TIMEOUT; }

    UnrarLibrary library;
    Win32ExtractionPlatform platform;
    Extraction extraction;
    KernelHandle thread;
    std::atomic<bool> started{false};    // an unpacking ran and its files may be on the disk
    std::atomic<bool> abandoned{false};  // the window is going: no screens after the run
};

namespace {

std::string currentDirectory()
{
    char buffer[MAX_PATH] = {};
    DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
    return n > 0 && n < MAX_PATH ? std::string(buffer) : std::string();
}

std::string withBackslash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

// A folder the installation can use: it exists or can be made, and a file
// can be created in it (a folder that exists but takes no files would fail
// only later, in the middle of the unpacking).
bool usableFolder(const std::string& folder)
{
    const std::string remembered = currentDirectory();
    bool fine = SetCurrentDirectoryA(folder.c_str()) != 0 || createFolderPath(folder.c_str());
    SetCurrentDirectoryA(remembered.c_str());
    if (!fine)
        return false;
    char probe[MAX_PATH] = {};
    if (GetTempFileNameA(folder.c_str(), "kfr", 0, probe) == 0)
        return false;
    DeleteFileA(probe);
    return true;
}

// What setup creates, and a folder outside Program Files that standard
// users may have made or changed, gets Program Files' kind of list before
// anything is written into it. A list that cannot be set (a file system
// without lists) does not stop the installation, which behaves as before.
void protectInstallFolder(const std::string& folder, const std::string& created)
{
    if (!runsAsAdministrator())
        return;
    if (!created.empty())
        protectFolder(created);
    else if (!isBelowProgramFiles(folder))
        protectFolder(folder);
}

DWORD WINAPI unpackingThread(void* context)
{
    Application& a = app();
    Unpacking& unpacking = *static_cast<Unpacking*>(context);
    SetCurrentDirectoryA(a.setupFolder.c_str());
    switch (unpacking.extraction.run()) {
    case Extraction::Outcome::Unpacked:
        a.install.unpackDone = true;
        if (!unpacking.abandoned)
            a.showScreen(a.qualityScreen);
        break;
    case Extraction::Outcome::Cancelled:
        unpacking.started = false; // removed already: nothing left to abandon
        if (!unpacking.abandoned)
            a.finishInstall();
        break;
    case Extraction::Outcome::Failed:
        a.install.unpackFailed = true;
        a.progressScreen.setProgress(static_cast<float>(a.progressScreen.progress()));
        break;
    }
    return 0;
}

} // namespace

void UnpackingDeleter::operator()(Unpacking* unpacking) const
{
    delete unpacking;
}

bool Application::loadUnpacker()
{
    // The library is the run's staged copy, compared with the medium's
    // original; the medium is the one this run was started for, not the
    // registry value, which any program of the user can change.
    const std::wstring copy = staging::folder() + staging::kLibrary;
    const std::wstring original = toWide(withBackslash(setupFolder) + "unrar.dll");
    if (unpacking_->library.load(copy, original))
        return true;
    MessageBoxW(nullptr, copy.c_str(), L"Install: Cannot find library", MB_OK);
    return false;
}

void Application::startInstall()
{
    if (unpacking_ == nullptr)
        unpacking_.reset(new Unpacking(*this));
    if (unpacking_->running())
        return;

    // The folder typed on the options screen is refused as one that cannot
    // be made when it is no place for a game (a root, a profile, the system).
    const std::string created = firstMissingFolder(install.installDir);
    if (!isAcceptableInstallDir(install.installDir) || !usableFolder(install.installDir)) {
        showNotice(strings().text("MSG_WRONG_PATH"));
        return;
    }
    protectInstallFolder(install.installDir, created);
    install.createdFolder = created;

    const uint64_t freeMegabytes = freeSpace(install.installDir) >> 20;
    const int need = spaceNeeded(strings());
    if (tooLittleSpace(freeMegabytes, need)) {
        showOutOfSpaceNotice(outOfSpaceMessage(strings(), freeMegabytes, need));
        return;
    }

    while (!fileExists("cd1")) {
        if (!askYesNo(std::string(strings().text("MSG_INSERT_DISK")) + " " + "CD1"))
            return;
    }

    const std::string destination = normalizePath(withBackslash(install.installDir) + strings().text("PATH_MAIN_EXECUTABLE"));
    const size_t name = destination.find_last_of("\\/");
    const std::string source =
        normalizePath(withBackslash(setupFolder) + (name == std::string::npos ? destination : destination.substr(name + 1)));
    createFolderPath(folderOf(destination).c_str());
    CopyFileA(source.c_str(), destination.c_str(), FALSE);
    SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Nothing is recorded before the library is there: a start that stops
    // here leaves no list behind.
    if (!loadUnpacker()) {
        DeleteFileA(destination.c_str());
        return;
    }
    install.installedFiles.clear();
    install.installedFiles.push_back(destination);

    progressScreen.resetProgress();
    showScreen(progressScreen);

    Extraction::prepare(install);
    unpacking_->abandoned = false;
    unpacking_->started = true;
    DWORD id = 0;
    unpacking_->thread = KernelHandle(CreateThread(nullptr, 0, unpackingThread, unpacking_.get(), CREATE_SUSPENDED, &id));
    if (!unpacking_->thread.valid())
        return;
    SetThreadPriority(unpacking_->thread.get(), THREAD_PRIORITY_HIGHEST);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(unpacking_->thread.get());
}

void Application::confirmCancel()
{
    if (install.finishing)
        return;
    install.cancelRequested = false;
    install.questionOpen = true;
    if (askStrictly(strings().text("MSG_ARE_YOU_SURE")))
        install.cancelRequested = true;
    install.questionOpen = false;
}

void Application::recordFile(const std::u16string& path, bool record)
{
    if (!record)
        return;
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(path.c_str());
    wchar_t shortPath[MAX_PATH] = {};
    DWORD n = GetShortPathNameW(wide, shortPath, MAX_PATH);
    char ansi[MAX_PATH * 2] = {};
    if (n > 0 && n < MAX_PATH &&
        WideCharToMultiByte(CP_ACP, 0, shortPath, -1, ansi, sizeof ansi, nullptr, nullptr) > 0) {
        install.installedFiles.push_back(ansi);
        return;
    }
    char plain[256] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, plain, sizeof plain - 1, nullptr, nullptr);
    char shortAnsi[MAX_PATH] = {};
    n = GetShortPathNameA(plain, shortAnsi, MAX_PATH);
    install.installedFiles.push_back(n > 0 && n < MAX_PATH ? shortAnsi : plain);
}

void Application::continueInstall(const std::string& settingsPackage)
{
    if (unpacking_ == nullptr || !install.unpackDone || install.finishing)
        return;
    unpacking_->extraction.extractPackage(settingsPackage, unpacking_->platform.toOem(install.installDir));
    finishInstall();
}

void Application::abandonInstall(unsigned long milliseconds)
{
    if (unpacking_ == nullptr || !unpacking_->started || install.finishing)
        return;
    unpacking_->abandoned = true;
    install.cancelRequested = true;
    if (unpacking_->running()) {
        // The thread stops at the next block and removes what it recorded.
        WaitForSingleObject(unpacking_->thread.get(), milliseconds);
        return;
    }
    // Unpacked (the quality screen) or failed: nothing could uninstall what
    // is there without install.log, so it goes.
    install.finishing = true;
    unpacking_->extraction.removeInstalledFiles();
}
