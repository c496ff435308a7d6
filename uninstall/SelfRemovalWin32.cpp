#include "SelfRemovalWin32.h"

#include "RemovalPaths.h"
#include "SelfRemovalScript.h"
#include "WideText.h"
#include "WinHandles.h"

#include <objbase.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace {

const wchar_t kScriptName[] = L"$$uninst$$.bat";
const int kFolderNameTries = 5;

// The folders' access lists. Inheritance from above is cut off, and files
// made inside inherit the same list. An elevated run's script runs as
// administrator: only the system and administrators may change it. A run
// without elevation could not write into such a folder, and its script runs
// with no more than the user's own rights, which the user's own programs
// have anyway: there the user alone has access.
const wchar_t kAdministratorsOnly[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

bool isElevated()
{
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

// "D:P(A;OICI;FA;;;<user>)" for the process's own user; empty when the
// user cannot be told.
std::wstring userOnly()
{
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()))
        return {};
    std::vector<BYTE> buffer(256);
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return {};
        buffer.resize(size);
        if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
            return {};
    }
    wchar_t* sid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid))
        return {};
    LocalMemory owner(sid);
    return L"D:P(A;OICI;FA;;;" + std::wstring(sid) + L")";
}

std::wstring withoutFinalSeparator(const wchar_t* text, DWORD length)
{
    std::wstring folder(text, length);
    while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

// Where the private folder goes, and its access list.
bool folderPlace(std::wstring& base, std::wstring& access)
{
    wchar_t text[MAX_PATH + 1];
    if (isElevated()) {
        DWORD length = GetSystemWindowsDirectoryW(text, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return false;
        base = withoutFinalSeparator(text, length) + L"\\Temp";
        access = kAdministratorsOnly;
        return true;
    }
    DWORD length = GetTempPathW(ARRAYSIZE(text), text);
    if (length == 0 || length >= ARRAYSIZE(text))
        return false;
    base = withoutFinalSeparator(text, length);
    access = userOnly();
    return !access.empty();
}

// A new folder named by a random GUID: no one can make it beforehand, or
// guess it to plant a file or link into it before the script is written.
bool privateScriptFolder(std::wstring& folder)
{
    std::wstring base;
    std::wstring access;
    if (!folderPlace(base, access))
        return false;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(access.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    LocalMemory owner(descriptor);
    SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
    for (int attempt = 0; attempt < kFolderNameTries; ++attempt) {
        GUID id;
        wchar_t name[64];
        if (FAILED(CoCreateGuid(&id)) || StringFromGUID2(id, name, ARRAYSIZE(name)) == 0)
            return false;
        folder = base + L"\\" + name;
        if (CreateDirectoryW(folder.c_str(), &security))
            return true;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

// cmd decodes a batch file with the OEM code page.
bool encode(const std::u16string& text, std::string& bytes)
{
    bytes.clear();
    if (text.empty())
        return true;
    UINT codePage = GetOEMCP();
    bool utf = codePage == CP_UTF8;
    BOOL usedDefault = FALSE;
    int length = static_cast<int>(text.size());
    DWORD flags = utf ? 0 : WC_NO_BEST_FIT_CHARS;
    int size = WideCharToMultiByte(codePage, flags, wide(text), length, nullptr, 0, nullptr,
                                   utf ? nullptr : &usedDefault);
    if (size <= 0 || usedDefault)
        return false;
    bytes.resize(static_cast<size_t>(size));
    WideCharToMultiByte(codePage, flags, wide(text), length, &bytes[0], size, nullptr, nullptr);
    return true;
}

// The path as the script can carry it: itself when the script's code page
// holds every character of it, otherwise its short name when that does;
// empty when neither does, which leaves out the lines that would use it.
std::u16string scriptForm(const std::u16string& path)
{
    std::string bytes;
    if (encode(path, bytes))
        return path;
    wchar_t shortPath[MAX_PATH];
    DWORD length = GetShortPathNameW(wide(path), shortPath, ARRAYSIZE(shortPath));
    if (length > 0 && length < ARRAYSIZE(shortPath)) {
        std::u16string candidate = fromWide(shortPath, length);
        if (encode(candidate, bytes))
            return candidate;
    }
    return {};
}

std::wstring systemFolder()
{
    wchar_t folder[MAX_PATH];
    DWORD length = GetSystemDirectoryW(folder, ARRAYSIZE(folder));
    return length > 0 && length < ARRAYSIZE(folder) ? withoutFinalSeparator(folder, length) : std::wstring();
}

// The root of the current drive: a folder that neither the script nor the
// ending uninstaller may keep in use is never current for either of them.
std::wstring currentDriveRoot()
{
    wchar_t folder[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(ARRAYSIZE(folder), folder);
    if (length >= 2 && length < ARRAYSIZE(folder) && folder[1] == L':')
        return std::wstring(folder, 2) + L"\\";
    length = GetSystemWindowsDirectoryW(folder, ARRAYSIZE(folder));
    if (length >= 2 && length < ARRAYSIZE(folder) && folder[1] == L':')
        return std::wstring(folder, 2) + L"\\";
    return L"C:\\";
}

bool writeAll(HANDLE file, const std::string& bytes)
{
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// cmd.exe by its full path, /d so that no AutoRun command of the registry
// runs with the script's rights. The doubled quotes keep the script's
// quoted path whole: cmd drops the outer pair. The script works in the
// system folder, where no one but administrators can place a file.
bool startScript(const std::wstring& commandProcessor, const std::wstring& script, const std::wstring& folder)
{
    std::wstring commandLine = L"\"" + commandProcessor + L"\" /d /c \"\"" + script + L"\"\"";
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    // A process that ends in its own folder can still hold it when the script
    // comes to remove it.
    SetCurrentDirectoryW(currentDriveRoot().c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    ProcessHandles process;
    if (!CreateProcessW(commandProcessor.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | IDLE_PRIORITY_CLASS, nullptr, folder.c_str(), &startup, &process.info))
        return false;
    ResumeThread(process.info.hThread);
    return true;
}

} // namespace

bool startSelfRemoval(const std::u16string& installDir, const std::u16string& uninstaller)
{
    const std::wstring system = systemFolder();
    std::wstring folder;
    if (system.empty() || !privateScriptFolder(folder))
        return false;
    const std::wstring scriptPath = folder + L"\\" + kScriptName;
    const std::wstring commandProcessor = system + L"\\cmd.exe";

    SelfRemovalPaths paths;
    paths.uninstaller = scriptForm(uninstaller);
    paths.uninstallerFolder = scriptForm(removal_paths::folderOf(uninstaller));
    paths.installDir = scriptForm(installDir);
    paths.script = scriptForm(fromWide(scriptPath.c_str(), scriptPath.size()));
    paths.privateFolder = scriptForm(fromWide(folder.c_str(), folder.size()));
    paths.commandProcessor = fromWide(commandProcessor.c_str(), commandProcessor.size());
    paths.ping = fromWide((system + L"\\ping.exe").c_str(), system.size() + 9);

    std::string bytes;
    // cmd expands "%" in its own command line, where it cannot be doubled.
    bool usable = !paths.script.empty() && scriptPath.find(L'%') == std::wstring::npos &&
                  encode(selfRemovalScript(paths), bytes);
    FileHandle file(usable ? CreateFileW(scriptPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr)
                           : INVALID_HANDLE_VALUE);
    bool written = file.valid() && writeAll(file.get(), bytes);
    file.close();
    if (!written || !startScript(commandProcessor, scriptPath, system)) {
        DeleteFileW(scriptPath.c_str());
        RemoveDirectoryW(folder.c_str());
        return false;
    }
    return true;
}
