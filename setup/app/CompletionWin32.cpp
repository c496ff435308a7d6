// The completion: shortcuts, the uninstaller, install.log, the registration,
// the additional installers across restarts, and the relaunch.
#include "Application.h"

#include "Audio.h"
#include "Completion.h"
#include "Elevation.h"
#include "Folders.h"
#include "MessageBoxes.h"
#include "PackageEntry.h"
#include "PathText.h"
#include "ProgramRunner.h"
#include "Registry.h"
#include "Restart.h"
#include "Shortcuts.h"
#include "StagingFolder.h"
#include "SystemBoxes.h"
#include "WinHandles.h"
#include "WindowsVersion.h"

#include <windows.h>

#include <cstdio>

namespace {

std::u16string wideOf(const std::string& ansi)
{
    const std::wstring w = toWide(ansi);
    return std::u16string(w.begin(), w.end());
}

std::string readWhole(const std::string& path, size_t limit)
{
    std::string data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return data;
    char buffer[64];
    size_t n = 0;
    while (data.size() < limit && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, n);
    std::fclose(f);
    return data;
}

bool writeWhole(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

} // namespace

void Application::writeRegistration()
{
    const std::string& dir = install.installDir;
    if (!registry::writeString(registry::Root::CurrentUser, product::kKey, product::kInstallDir, dir))
        showSystemError();

    using registry::Root;
    const char* key = product::kUninstallKey;
    const std::string uninstaller = dir + "\\uninstall.exe";
    registry::writeString(Root::LocalMachine, key, "DisplayName", product::kName);
    // Quoted: an unquoted path with blanks makes Windows try "C:\Program.exe" first.
    registry::writeString(Root::LocalMachine, key, "UninstallString", "\"" + uninstaller + "\"");
    // What the list of installed programs shows besides.
    registry::writeString(Root::LocalMachine, key, "DisplayIcon", dir + "\\" + strings().text("PATH_GAME_EXE"));
    registry::writeString(Root::LocalMachine, key, "DisplayVersion", strings().text("STR_VERSION_STRING"));
    registry::writeString(Root::LocalMachine, key, "Publisher", product::kPublisher);
    registry::writeString(Root::LocalMachine, key, "InstallLocation", dir);
    registry::writeNumber(Root::LocalMachine, key, "EstimatedSize", estimatedSizeKiB(declaredPackageBytes(strings())));
    registry::writeNumber(Root::LocalMachine, key, "NoModify", 1);
    registry::writeNumber(Root::LocalMachine, key, "NoRepair", 1);

    writeVersionString(strings().text("STR_VERSION_STRING"));
}

void Application::finishInstall()
{
    std::string stored;
    if (storedInstallDir(stored))
        install.installDir = stored;
    install.finishing = true;
    progressScreen.setProgress(1.0f);
    {
        std::lock_guard<std::recursive_mutex> lock(drawLock_);
        progressScreen.draw();
        updatePass();
    }
    if (!install.unpackDone || install.cancelRequested) {
        showScreen(installMenuScreen);
        musicSlot.release();
        // Back on the menu, the menu's actions work again.
        install.finishing = false;
        return;
    }

    const std::string& dir = install.installDir;
    const std::string bookkeeping = normalizePath(dir + "\\addinstf.bin");
    AdditionalInstalls additional = AdditionalInstalls::fromFile(readWhole(bookkeeping, AdditionalInstalls::kCount));
    if (FILE* f = std::fopen(bookkeeping.c_str(), "rb"))
        std::fclose(f);
    else
        writeWhole(bookkeeping, "");

    const std::u16string wideDir = wideOf(dir);
    const std::u16string game = wideOf(dir + "\\" + strings().text("PATH_GAME_EXE"));
    std::u16string shortcut;
    auto makeShortcut = [&](const std::u16string& target, const char* descriptionKey, const std::u16string& folder) {
        createShortcut(target, strings().wideText(descriptionKey), wideDir, folder, shortcut);
        recordFile(shortcut, true);
    };

    // A special folder the shell cannot name gets no shortcuts, and no
    // install.log lines for them.
    if (desktopIcon) {
        const std::u16string desktop = desktopFolder();
        if (!desktop.empty())
            makeShortcut(game, "TXT_GAME_ICON_DESCR", desktop);
    }
    const std::u16string programs = programsFolder();
    const std::u16string group = programs.empty() ? std::u16string() : programs + u"\\" + strings().wideText("PATH_GAME_DIR");
    if (!group.empty()) {
        createFolderPathW(group);
        recordFile(group + u"\\", true);
    }

    const std::string uninstaller = dir + "\\uninstall.exe";
    CopyFileA("uninstall.exe", uninstaller.c_str(), FALSE);
    SetFileAttributesA(uninstaller.c_str(), FILE_ATTRIBUTE_NORMAL);
    install.installedFiles.push_back(uninstaller);

    if (!group.empty()) {
        makeShortcut(game, "TXT_GAME_ICON_DESCR", group);
        if (!std::string(strings().text("PATH_README")).empty())
            makeShortcut(wideOf(dir + "\\" + strings().text("PATH_README")), "TXT_README_ICON_DESCR", group);
        if (!std::u16string(strings().wideText("URL_HOMEPAGE")).empty())
            makeShortcut(strings().wideText("URL_HOMEPAGE"), "TXT_SITE_ICON_DESCR", group);
        if (!std::u16string(strings().wideText("URL_SPONSOR_HOMEPAGE")).empty())
            makeShortcut(strings().wideText("URL_SPONSOR_HOMEPAGE"), "TXT_SPONSOR_SITE_ICON_DESCR", group);
        makeShortcut(wideOf(uninstaller), "TXT_UNINSTALL_ICON_DESCR", group);
    }

    for (const char* fixed : {"addinstf.bin", "uninstall.exe", "Media\\strings.txt", "Media"})
        install.installedFiles.push_back(fixed);

    // A resumed run has recorded only what it made itself: the log of the
    // first run, which lists the game's files too, stays as it is.
    const std::string log = dir + "\\install.log";
    if (!(additionalInstallMode && fileExists(log)))
        writeWhole(log, installLogText(install.installedFiles));

    writeRegistration();
    sessionEnding = false;

    for (int n = 0; n < AdditionalInstalls::kCount; ++n) {
        if (additional.handled(n))
            continue;
        // The window was closed meanwhile: what is left stays to do, for
        // the next logon's run, instead of being marked handled unasked.
        if (quitPending())
            break;
        additional.bytes[static_cast<size_t>(n)] = 1;
        const std::string bytes(additional.bytes.begin(), additional.bytes.end());
        if (!writeWhole(bookkeeping, bytes)) {
            showError(L"Cannot open file %S", bookkeeping.c_str());
            showSystemError();
            break;
        }
        char key[40];
        std::snprintf(key, sizeof key, "PATH_ADD_INSTALL_%u", static_cast<unsigned>(n));
        const std::string installer = strings().text(key);
        if (installer.empty())
            continue;
        std::snprintf(key, sizeof key, "MSG_CONFIRM_ADD_INSTALL_%u", static_cast<unsigned>(n));
        const std::string question = strings().text(key);
        if (!question.empty() && !askStrictly(question))
            continue;
        // From the medium this run was started for: exeCDPath comes from
        // the command line, never again from the registry.
        runProgram(normalizePath(folderOf(exeCDPath) + "\\" + installer), "", true);
        if (sessionEnding)
            break;
    }

    if (strings().isOn("INT_FORCEREBOOT")) {
        showInfo(L"%S", strings().text("MSG_FORCEREBOOT"));
        sessionEnding = true;
        restartWindows();
    }

    if (instanceLock != nullptr)
        instanceLock->release();
    Sleep(500);
    if (!sessionEnding && !quitPending()) {
        // The new launcher run shows the play menu, which needs no
        // administrator: an elevated run hands the start to the desktop's
        // shell, which runs at the user's level, and starts it itself only
        // where the system offers no shell to take it.
        const std::wstring program = toWide(exeCDPath);
        if (!processIsElevated() || !startAtUserLevel(program, L"", toWide(folderOf(exeCDPath))))
            runProgram(exeCDPath, "", false);
    }
    musicSlot.release();
    staging::release();
    ExitProcess(0);
}
