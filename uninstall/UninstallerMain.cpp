// The uninstaller: asks for confirmation, removes everything install.log
// lists and the extra paths of its string table, the product's registry
// keys, and finally itself through a batch file. It has no window; its
// questions and notices are shown by MsgBox.exe from its own folder.
#include "MsgBoxCommandLine.h"
#include "BoxProgramWin32.h"
#include "DllSearchWin32.h"
#include "FileRemovalWin32.h"
#include "InstallLog.h"
#include "InstallRegistryWin32.h"
#include "OwnedPath.h"
#include "RemovalPasses.h"
#include "RemovalPaths.h"
#include "SelfRemovalWin32.h"
#include "StringTable.h"
#include "WideText.h"
#include "WinHandles.h"

#include "AnsiCodePage.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kRemovalPasses = 64;
const int kExtraPaths = 512;
const DWORD kMaxLogBytes = 64u << 20;

StringTable strings;

std::u16string ownPath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return fromWide(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring fullPath(const wchar_t* relative)
{
    wchar_t full[MAX_PATH];
    DWORD length = GetFullPathNameW(relative, ARRAYSIZE(full), full, nullptr);
    return length > 0 && length < ARRAYSIZE(full) ? std::wstring(full, length) : std::wstring(relative);
}

class Boxes {
public:
    Boxes()
        : program_(fullPath(L"MsgBox.exe")),
          title_(strings.wideText("STR_APP_TITLE")),
          yes_(strings.wideText("STR_YES")),
          no_(strings.wideText("STR_NO"))
    {
    }

    bool confirmed() const
    {
        return show(BoxLayout::Question, strings.wideText("MSG_CONFIRM_UNINSTALL")) == 1;
    }
    void failure() const { show(BoxLayout::Result, strings.wideText("MSG_UNINSTALL_FAIL")); }
    void success() const { show(BoxLayout::Result, strings.wideText("MSG_UNINSTALL_SUCCESS")); }

    // The system box for a log that cannot be read.
    void fallback() const
    {
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(strings.wideText("MSG_UNINSTALL_FAIL")),
                    wide(title_), MB_ICONINFORMATION);
    }

    const std::wstring& program() const { return program_; }

private:
    long long show(BoxLayout layout, const char16_t* message) const
    {
        const BoxTexts<char16_t> texts{title_, message, yes_, no_};
        return runBoxProgram(program_, u"MsgBox.exe " + msgBoxArguments(layout, texts));
    }

    std::wstring program_;
    std::u16string title_;
    std::u16string yes_;
    std::u16string no_;
};

// Whole-file read; false when the file cannot be opened.
bool readFile(const std::u16string& path, std::string& content)
{
    FileHandle file(CreateFileW(apiPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return false;
    content.clear();
    char chunk[65536];
    DWORD read = 0;
    while (content.size() < kMaxLogBytes && ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr) && read > 0)
        content.append(chunk, read);
    return true;
}

// The full paths of the log's entries. An entry that names nothing plainly
// (see OwnedPath.h) is left out; where the others lie is judged on the disk.
std::vector<std::u16string> listedPaths(const std::u16string& installDir, const std::string& log)
{
    std::vector<std::u16string> paths;
    for (const std::string& entry : install_log::parse(log.data(), log.size())) {
        char16_t units[install_log::kMaxEntryBytes];
        size_t length = ansi::toWide(entry.data(), entry.size(), units, install_log::kMaxEntryBytes);
        if (length == 0)
            continue;
        std::u16string path = removal_paths::entryPath(installDir, std::u16string(units, length));
        if (owned_path::isPlainFullPath(path))
            paths.push_back(path);
    }
    return paths;
}

void removeExtraPaths(const OwnedRoots& roots, const std::u16string& installDir)
{
    for (int index = 0; index < kExtraPaths; ++index) {
        char key[32];
        std::snprintf(key, sizeof key, "DEL_FILE_NAME_%u", static_cast<unsigned>(index));
        std::u16string entry = strings.wideText(key);
        if (!entry.empty())
            deleteFileOrTree(roots, removal_paths::entryPath(installDir, entry));
    }
}

std::u16string specialFolder(int id)
{
    wchar_t path[MAX_PATH] = {};
    return SHGetSpecialFolderPathW(nullptr, path, id, FALSE) ? fromWide(path) : std::u16string();
}

// Where the removal may work: the installation folder, and the user's
// desktop and program-menu folders for the shortcuts and the program group.
// A special folder the shell cannot name adds nothing.
void addRoots(OwnedRoots& roots, const std::u16string& installDir)
{
    roots.add(installDir, OwnedRoots::Scope::Contents);
    for (int id : {CSIDL_DESKTOPDIRECTORY, CSIDL_PROGRAMS}) {
        std::u16string folder = specialFolder(id);
        if (!folder.empty())
            roots.add(folder, OwnedRoots::Scope::Shortcuts);
    }
}

int run()
{
    std::u16string self = ownPath();
    SetCurrentDirectoryW(wide(removal_paths::folderOf(self)));

    if (!strings.load("Media\\strings.txt")) {
        MessageBoxW(nullptr, L"Cannot load string table. Application will terminate.",
                    L"Ventralis Demo Uninstallation", MB_OK);
        return -1;
    }
    Boxes boxes;
    if (!boxes.confirmed())
        return 0;

    // The registered folder counts only when it is the one this program runs
    // from, both taken as final paths: a value anyone can write in the
    // user's key never points the removal at another folder.
    std::u16string registered;
    std::u16string program = resolvedPath(self);
    bool plain = readInstallDir(registered) && owned_path::isPlainFullPath(registered);
    std::u16string installDir = plain ? resolvedPath(registered) : std::u16string();
    if (installDir.empty() || !owned_path::samePath(installDir, removal_paths::folderOf(program))) {
        boxes.failure();
        return 0;
    }

    // Held open (without delete sharing) so that the removal cannot take the
    // program that shows the final box, even when the log lists it.
    FileHandle msgBox(CreateFileW(boxes.program().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));

    std::u16string logPath = installDir + u"\\install.log";
    std::string log;
    if (!readFile(logPath, log)) {
        boxes.fallback();
        return 0;
    }

    OwnedRoots roots;
    addRoots(roots, installDir);
    Win32RemovalTarget target(roots);
    removeListed(listedPaths(installDir, log), target, kRemovalPasses);
    removeExtraPaths(roots, installDir);

    boxes.success();
    msgBox.close();
    deleteOwnedFile(roots, fromWide(boxes.program().c_str()), ReadOnlyFiles::Stay);
    deleteOwnedFile(roots, logPath, ReadOnlyFiles::Stay);
    removeRegistryKeys();
    startSelfRemoval(installDir, program);
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    restrictDllSearchToSystem32();
    return run();
}
