#include "Documents.h"

#include "Folders.h"
#include "MessageBoxes.h"
#include "ProgramRunner.h"
#include "ProgramStrings.h"
#include "Registry.h"

#include <windows.h>
#include <shellapi.h>

namespace {

const char kReaderKey[] = "SOFTWARE\\Adobe\\Acrobat Reader";

void openDocument(void* owner, const char* key)
{
    std::string path = strings().text(key);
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
