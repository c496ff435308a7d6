// setup's entry point. Started from the medium it is the launcher run: it
// records where it lives, arms the RunOnce entry, copies itself and its
// support files into the temporary folder and starts that copy with -CDPath.
// The copy is the installer run.
#include "Application.h"
#include "CommandLine.h"
#include "PathText.h"
#include "ProgramRunner.h"
#include "Registry.h"
#include "WinHandles.h"

#include <windows.h>

#include <cstdio>

namespace {

const char kMutexName[] = "KestrelForge.VentralisDemo.Setup.Installer";

std::string modulePath()
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(path) : std::string();
}

std::string temporaryFolder()
{
    char path[MAX_PATH] = {};
    DWORD n = GetTempPathA(MAX_PATH, path);
    return n > 0 && n < MAX_PATH ? std::string(path) : std::string();
}

int launcherRun(const std::string& arguments)
{
    Application& a = app();
    a.exeCDPath = modulePath();
    a.writeExeCDPath();
    registry::writeString(registry::Root::CurrentUser, product::kRunOnceKey, product::kRunOnceValue,
                          resumeCommand(a.exeCDPath));
    a.setupFolder = folderOf(a.exeCDPath);

    const std::string temp = temporaryFolder();
    char tempProgram[MAX_PATH] = {};
    GetTempFileNameA(temp.c_str(), "$$$", 0, tempProgram);
    CopyFileA(a.exeCDPath.c_str(), tempProgram, FALSE);
    CopyFileA(normalizePath(a.setupFolder + "\\unrar.dll").c_str(), normalizePath(temp + "\\unrar.dll").c_str(), TRUE);
    CopyFileA(normalizePath(a.setupFolder + "\\MainMedia\\Back.ogg").c_str(),
              normalizePath(temp + "\\Back.ogg").c_str(), TRUE);

    // The installer run takes its current directory at start as the setup
    // folder, where it finds MsgBox.exe: start it in the medium folder,
    // wherever the launcher itself was started from.
    SetCurrentDirectoryA(a.setupFolder.c_str());
    runProgram(tempProgram, installerArguments(arguments, a.setupFolder), false);
    return 0;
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

int installerRun(HINSTANCE instance, const SetupCommandLine& commandLine)
{
    SetCurrentDirectoryA(commandLine.cdPath.c_str());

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
    if (a.readExeCDPath())
        SetCurrentDirectoryA(folderOf(a.exeCDPath).c_str());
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
    app(); // takes the current directory at process start as the setup folder
    const std::string argumentText = arguments != nullptr ? arguments : "";
    SetupCommandLine commandLine = parseCommandLine(argumentText);
    if (!commandLine.installerRun)
        return launcherRun(argumentText);
    return installerRun(instance, commandLine);
}
