#include "Documents.h"

#include "Elevation.h"
#include "Folders.h"
#include "MessageBoxes.h"
#include "ProgramRunner.h"
#include "ProgramStrings.h"
#include "Registry.h"
#include "WindowsVersion.h"

#include <windows.h>
#include <shellapi.h>

namespace {

const char kReaderKey[] = "SOFTWARE\\Adobe\\Acrobat Reader";

// A document opens at the user's own level: during a first installation
// setup is elevated, and a viewer started from it would be too, with its
// open and save dialogs. Through the desktop's shell where there is one.
void openDocument(void* owner, const char* key)
{
    std::string path = strings().text(key);
    if (processIsElevated()) {
        wchar_t full[MAX_PATH], folder[MAX_PATH];
        const DWORD n = GetFullPathNameW(toWide(path).c_str(), MAX_PATH, full, nullptr);
        const DWORD m = GetCurrentDirectoryW(MAX_PATH, folder);
        if (n > 0 && n < MAX_PATH && m > 0 && m < MAX_PATH && GetFileAttributesW(full) != INVALID_FILE_ATTRIBUTES &&
            startAtUserLevel(full, L"", folder))
            return;
    }
    ShellExecuteA(static_cast<HWND>(owner), "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

void openReadme(void* owner)
{
    openDocument(owner, "PATH_README");
}

void openManual(void* owner)
{
    std::string readerInstaller = strings().text("PATH_READER_INSTALL");
    if (!readerInstaller.empty() && !registry::keyExists(registry::Root::CurrentUser, kReaderKey)) {
        if (askYesNo(strings().text("MSG_CONFIRM_READER_INSTALL")))
            runProgram(readerInstaller, "", true);
    }
    // A close that came while the question or the reader's installer was
    // open ends setup; the manual is not opened after its window is gone.
    if (quitPending())
        return;
    openDocument(owner, "PATH_MANUAL");
}

bool startUninstaller()
{
    std::string folder;
    if (!storedInstallDir(folder))
        return false;
    std::string path = folder + "//uninstall.exe";
    if (!fileExists(path))
        return false;
    runProgram(path, "", false);
    return true;
}
