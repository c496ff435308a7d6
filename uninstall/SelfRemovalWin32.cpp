#include "SelfRemovalWin32.h"

#include "RemovalPaths.h"
#include "SelfRemovalScript.h"
#include "WideText.h"
#include "WinHandles.h"

#include <sddl.h>

#include <string>
#include <vector>

namespace {

const wchar_t kFixedScript[] = L"c:\\$$uninst$$.bat";
const int kUniqueNameTries = 100;

// The script runs with the uninstaller's rights and is read by cmd line by
// line while it runs: nobody but the system, administrators and its owner
// may change it.
class PrivateFileSecurity {
public:
    PrivateFileSecurity()
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)",
                                                                 SDDL_REVISION_1, &descriptor, nullptr)) {
            descriptor_ = LocalMemory(descriptor);
            attributes_.nLength = sizeof attributes_;
            attributes_.lpSecurityDescriptor = descriptor;
            attributes_.bInheritHandle = FALSE;
        }
    }
    PrivateFileSecurity(const PrivateFileSecurity&) = delete;
    PrivateFileSecurity& operator=(const PrivateFileSecurity&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return descriptor_.valid() ? &attributes_ : nullptr; }

private:
    LocalMemory descriptor_;
    SECURITY_ATTRIBUTES attributes_{};
};

HANDLE createNew(const std::wstring& path, SECURITY_ATTRIBUTES* security)
{
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Creates the script file, never through a file or link that already exists.
HANDLE createScript(std::wstring& path, SECURITY_ATTRIBUTES* security)
{
    path = kFixedScript;
    HANDLE file = createNew(path, security);
    if (file != INVALID_HANDLE_VALUE)
        return file;

    wchar_t temp[MAX_PATH + 1];
    DWORD length = GetTempPathW(ARRAYSIZE(temp), temp);
    if (length == 0 || length >= ARRAYSIZE(temp))
        return INVALID_HANDLE_VALUE;
    std::wstring folder(temp, length);
    if (folder.back() != L'\\')
        folder += L'\\';
    std::wstring stem = folder + L"kfr-uninstall-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount()) + L"-";
    for (int attempt = 0; attempt < kUniqueNameTries; ++attempt) {
        path = stem + std::to_wstring(attempt) + L".bat";
        file = createNew(path, security);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    return INVALID_HANDLE_VALUE;
}

// cmd decodes a batch file with the OEM code page.
UINT scriptCodePage()
{
    return GetOEMCP();
}

bool encode(const std::u16string& text, std::string& bytes)
{
    bytes.clear();
    if (text.empty())
        return true;
    UINT codePage = scriptCodePage();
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

std::u16string fullPath(const std::u16string& path)
{
    DWORD needed = GetFullPathNameW(wide(path), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::vector<wchar_t> full(needed + 1);
    DWORD length = GetFullPathNameW(wide(path), static_cast<DWORD>(full.size()), full.data(), nullptr);
    return length > 0 && length < full.size() ? fromWide(full.data(), length) : std::u16string();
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

bool startScript(const std::wstring& script)
{
    std::wstring commandLine = L"\"" + script + L"\"";
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    std::wstring root = currentDriveRoot();
    // A process that ends in its own folder can still hold it when the script
    // comes to remove it.
    SetCurrentDirectoryW(root.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    ProcessHandles process;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | IDLE_PRIORITY_CLASS,
                        nullptr, root.c_str(), &startup, &process.info))
        return false;
    ResumeThread(process.info.hThread);
    return true;
}

} // namespace

bool startSelfRemoval(const std::u16string& installDir, const std::u16string& uninstaller)
{
    PrivateFileSecurity security;
    std::wstring scriptPath;
    FileHandle file(createScript(scriptPath, security.attributes()));
    if (!file.valid())
        return false;

    SelfRemovalPaths paths;
    paths.uninstaller = scriptForm(uninstaller);
    paths.uninstallerFolder = scriptForm(removal_paths::folderOf(uninstaller));
    // The script runs in the drive's root: a relative folder must not come to
    // name another one there.
    paths.installDir = scriptForm(fullPath(installDir));
    paths.script = scriptForm(fromWide(scriptPath.c_str(), scriptPath.size()));

    std::string bytes;
    bool written = encode(selfRemovalScript(paths), bytes) && writeAll(file.get(), bytes);
    file.close();
    if (!written) {
        DeleteFileW(scriptPath.c_str());
        return false;
    }
    return startScript(scriptPath);
}
