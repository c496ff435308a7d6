#include "Documents.h"

#include "Application.h"
#include "Folders.h"
#include "MessageBoxes.h"
#include "ProgramRunner.h"
#include "Registry.h"

#include <windows.h>
#include <shellapi.h>

namespace {

void openDocument(const char* key)
{
    std::string path = strings().text(key);
    ShellExecuteA(static_cast<HWND>(app().window), "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

void openReadme()
{
    openDocument("PATH_README");
}

void openManual()
{
    Application& a = app();
    if (a.finishing)
        return;
    std::string readerInstaller = strings().text("PATH_READER_INSTALL");
    if (!readerInstaller.empty() && !a.userKeyExists("SOFTWARE\\Adobe\\Acrobat Reader")) {
        if (askYesNo(strings().text("MSG_CONFIRM_READER_INSTALL")))
            runProgram(readerInstaller, "", true);
    }
    openDocument("PATH_MANUAL");
}

void startUninstaller()
{
    std::string folder;
    if (!storedInstallDir(folder))
        return;
    std::string path = folder + "//uninstall.exe";
    if (!fileExists(path))
        return;
    runProgram(path, "", false);
    PostQuitMessage(0);
}
