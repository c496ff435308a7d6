// setup's entry point. Started from the medium it is the launcher run: it
// records where it lives and arms the RunOnce entry. An installation (first,
// or the resumed additional installers) needs an administrator: the launcher
// then starts the medium's setup again through the consent prompt, with
// "-Elevated", and that elevated launcher stages the copy. The play menu
// needs none: the launcher stages and starts the copy at the user's level.
// The staged copy, started with -CDPath, is the installer run.
#include "Application.h"
#include "CommandLine.h"
#include "DllSearchWin32.h"
#include "Elevation.h"
#include "PathText.h"
#include "ProgramRunner.h"
#include "Registry.h"
#include "StagingFolder.h"
#include "WinHandles.h"
#include "WindowsVersion.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>

namespace {

const char kMutexName[] = "KestrelForge.VentralisDemo.Setup.Installer";

std::wstring modulePathW()
{
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(path, n) : std::wstring();
}

std::string modulePath()
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(path) : std::string();
}

bool additionalInstallsDone(const std::string& installDir)
{
    FILE* f = std::fopen(normalizePath(installDir + "\\addinstf.bin").c_str(), "rb");
    if (f == nullptr)
        return false;
    unsigned char bytes[16] = {};
    size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    return allAdditionalInstallsDone(bytes, n);
}

// A resume that the RunOnce entry starts when nothing is left to resume (the
// installers are done, or the game was uninstalled) ends at once and does
// not arm the entry again: otherwise it would come back, and ask for an
// administrator, at every logon.
bool nothingToResume()
{
    std::string installDir;
    return !storedInstallDir(installDir) || additionalInstallsDone(installDir);
}

// The launcher that a standard user starts asks for an administrator only
// when it will install: the play menu, the game and the documents stay at
// the user's level.
bool needsAdministrator(const SetupCommandLine& commandLine)
{
    return commandLine.additionalInstall || !app().isInstalled();
}

int launcherRun(const std::string& arguments, const SetupCommandLine& commandLine)
{
    Application& a = app();
    a.exeCDPath = modulePath();
    a.setupFolder = folderOf(a.exeCDPath);
    const std::wstring program = modulePathW();
    const std::wstring medium = program.substr(0, program.find_last_of(L'\\') + 1);

    if (!commandLine.elevatedLauncher) {
        if (commandLine.additionalInstall && nothingToResume())
            return 0;
        a.writeExeCDPath();
        registry::writeString(registry::Root::CurrentUser, product::kRunOnceKey, product::kRunOnceValue,
                              resumeCommand(a.exeCDPath));
        if (needsAdministrator(commandLine)) {
            // The elevated process makes the private folder itself: one at
            // the user's level could not make a folder only administrators
            // may enter. "-Elevated" keeps that run from asking again, also
            // where the consent gives no elevated token.
            const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
            startElevated(program, toWide(elevatedLauncherArguments(arguments)), medium);
            if (SUCCEEDED(com))
                CoUninitialize();
            return 0;
        }
    }

    std::wstring folder, copy;
    if (!staging::stageInstaller(program, medium, folder, copy))
        return 0;
    // The installer run takes its current directory at start as the setup
    // folder, where it finds MsgBox.exe: start it in the medium folder,
    // wherever the launcher itself was started from.
    SetCurrentDirectoryA(a.setupFolder.c_str());
    if (!runProgram(staging::ansiForm(copy), installerArguments(arguments, a.setupFolder), false))
        staging::discard(folder);
    return 0;
}

// The medium folder from -CDPath: an absolute folder on a local drive (no
// network or device path) that holds setup.exe. Its full form with a
// trailing backslash, or empty when it is none.
std::wstring mediumFolder(const std::string& cdPath)
{
    const std::wstring given = toWide(cdPath);
    wchar_t full[MAX_PATH];
    const DWORD n = GetFullPathNameW(given.c_str(), MAX_PATH, full, nullptr);
    if (given.size() < 3 || !iswalpha(given[0]) || given[1] != L':' || given[2] != L'\\' || n < 3 || n >= MAX_PATH)
        return std::wstring();
    std::wstring folder(full, n);
    if (folder.back() != L'\\')
        folder += L'\\';
    switch (GetDriveTypeW(folder.substr(0, 3).c_str())) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
        break;
    default:
        return std::wstring();
    }
    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    const DWORD programAttributes = GetFileAttributesW((folder + L"setup.exe").c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        programAttributes == INVALID_FILE_ATTRIBUTES || (programAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::wstring();
    return folder;
}

// Removes the staging folder however the installer run returns; the
// completion, which ends the process itself, removes it there.
struct StagingRelease {
    ~StagingRelease() { staging::release(); }
};

int installerRun(HINSTANCE instance, const SetupCommandLine& commandLine)
{
    // The medium is the folder this run was started for, never the
    // registry value ExeCDPath, which any program of the user can change
    // while an elevated run uses it.
    const std::wstring medium = mediumFolder(commandLine.cdPath);
    if (medium.empty())
        return 1;
    SetCurrentDirectoryW(medium.c_str());
    // Also a run that steps back for another one removes its folder.
    StagingRelease stagingRelease;
    staging::openForInstaller(medium);

    if (HANDLE existing = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kMutexName)) {
        CloseHandle(existing);
        return 0;
    }
    HANDLE created = CreateMutexA(nullptr, FALSE, kMutexName);
    // Two installer runs that both found no mutex: the later one steps back.
    if (created != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(created);
        return 0;
    }
    HeldMutex mutex(created);

    Application& a = app();
    a.instanceLock = &mutex;
    a.setupFolder = staging::ansiForm(medium);
    a.exeCDPath = a.setupFolder + "setup.exe";
    a.additionalInstallMode = commandLine.additionalInstall;

    if (a.additionalInstallMode) {
        std::string installDir;
        if (!storedInstallDir(installDir))
            return 1;
        if (additionalInstallsDone(installDir))
            return 0;
    }
    if (!a.init(instance))
        return 1;
    if (!a.run())
        return 1;
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    restrictDllSearchToSystem32();
    app(); // takes the current directory at process start as the setup folder
    const std::string argumentText = arguments != nullptr ? arguments : "";
    SetupCommandLine commandLine = parseCommandLine(argumentText);
    if (!commandLine.installerRun)
        return launcherRun(argumentText, commandLine);
    return installerRun(instance, commandLine);
}
