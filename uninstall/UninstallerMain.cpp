// The uninstaller: asks for confirmation, removes everything install.log
// lists and the extra paths of its string table, the product's registry
// keys, and finally itself through a batch file. It has no window; its
// questions and notices are shown by MsgBox.exe from its own folder.
#include "MsgBoxCommandLine.h"
#include "BoxProgramWin32.h"
#include "FileRemovalWin32.h"
#include "InstallLog.h"
#include "InstallRegistryWin32.h"
#include "RemovalPasses.h"
#include "RemovalPaths.h"
#include "SelfRemovalWin32.h"
#include "StringTable.h"
#include "WideText.h"
#include "WinHandles.h"

#include "AnsiCodePage.h"

#include <windows.h>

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

std::vector<std::u16string> listedPaths(const std::u16string& installDir, const std::string& log)
{
    std::vector<std::u16string> paths;
    for (const std::string& entry : install_log::parse(log.data(), log.size())) {
        char16_t units[install_log::kMaxEntryBytes];
        size_t length = ansi::toWide(entry.data(), entry.size(), units, install_log::kMaxEntryBytes);
        if (length > 0)
            paths.push_back(removal_paths::entryPath(installDir, std::u16string(units, length)));
    }
    return paths;
}

void removeExtraPaths(const std::u16string& installDir)
{
    for (int index = 0; index < kExtraPaths; ++index) {
        char key[32];
        std::snprintf(key, sizeof key, "DEL_FILE_NAME_%u", static_cast<unsigned>(index));
        std::u16string entry = strings.wideText(key);
        if (!entry.empty())
            deleteFileOrTree(removal_paths::entryPath(installDir, entry));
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

    std::u16string installDir;
    if (!readInstallDir(installDir)) {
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

    Win32RemovalTarget target;
    removeListed(listedPaths(installDir, log), target, kRemovalPasses);
    removeExtraPaths(installDir);

    boxes.success();
    msgBox.close();
    DeleteFileW(boxes.program().c_str());
    DeleteFileW(apiPath(logPath).c_str());
    removeRegistryKeys();
    startSelfRemoval(installDir, self);
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return run();
}
