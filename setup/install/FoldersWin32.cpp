/*
 * Wraps the Windows ANSI and shell calls for the installation folder: finding program files,
 * creating a folder chain, finding the first missing folder, free space, existence tests and the
 * folder browser. Each function stands alone, but createFolderPath changes the process's current
 * directory, which affects any later relative path.
 */
#include "Folders.h"

#include "Registry.h"
#include "WinHandles.h"

#include <windows.h>
#include <shlobj.h>

std::string programFilesFolder()
{
    std::string folder;
    if (registry::readString(registry::Root::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                             "ProgramFilesDir", folder) && !folder.empty())
        return folder;
    char shell[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, shell)) && shell[0])
        return shell;
    return "C:\\Program Files";
}

bool createFolderPath(const char* path)
{
    if (path == nullptr)
        return false;
    std::string copy(path);
    if (copy.size() > MAX_PATH - 1)
        copy.resize(MAX_PATH - 1);
    // With one separator, a single character is searched in both loops below.
    for (char& c : copy)
        if (c == '\\')
            c = '/';
    const size_t n = copy.size();

    size_t start = 0;
    // Steps back one separator at a time until a prefix can be entered. For example, with only
    // C:/Games existing, "C:/Games/X/Y" and "C:/Games/X" fail, "C:/Games" succeeds, and start
    // becomes 8.
    if (!SetCurrentDirectoryA(copy.c_str())) {
        size_t cut = copy.size();
        for (;;) {
            cut = copy.find_last_of('/', cut == 0 ? 0 : cut - 1);
            if (cut == std::string::npos || cut == 0) {
                start = 0;
                break;
            }
            if (SetCurrentDirectoryA(copy.substr(0, cut).c_str())) {
                start = cut;
                break;
            }
        }
    }

    bool created = false;
    size_t reached = start;
    // Creates each prefix up to the next separator. Only the last result is kept, so a path that
    // already existed in full returns false.
    while (reached < n) {
        size_t next = copy.find('/', reached + 1);
        if (next == std::string::npos)
            next = n;
        created = CreateDirectoryA(copy.substr(0, next).c_str(), nullptr) != 0;
        reached = next;
    }
    return created;
}

std::string firstMissingFolder(const std::string& path)
{
    // Searching from index 3 skips the root of "C:\"; the pass with npos takes the whole path.
    for (size_t at = path.find_first_of("\\/", 3);; at = path.find_first_of("\\/", at + 1)) {
        const std::string part = path.substr(0, at);
        if (!part.empty() && part.back() != ':' && GetFileAttributesA(part.c_str()) == INVALID_FILE_ATTRIBUTES)
            return part;
        if (at == std::string::npos)
            return std::string();
    }
}

uint64_t freeSpace(const std::string& dir)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    using FreeEx = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    using Free = BOOL(WINAPI*)(LPCSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD);
    // The Ex call is looked up at run time and given the root "C:\". Without it, the older call
    // gets "C:".
    if (auto freeEx = reinterpret_cast<FreeEx>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")))) {
        ULARGE_INTEGER available{}, total{}, free{};
        return freeEx(dir.substr(0, 3).c_str(), &available, &total, &free) ? available.QuadPart : 0;
    }
    if (auto plain = reinterpret_cast<Free>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetDiskFreeSpaceA")))) {
        DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
        if (plain(dir.substr(0, 2).c_str(), &sectors, &bytes, &freeClusters, &clusters))
            return static_cast<uint64_t>(sectors) * bytes * freeClusters;
    }
    return 0;
}

bool fileExists(const std::string& path)
{
    WIN32_FIND_DATAA data;
    FindHandle search(FindFirstFileA(path.c_str(), &data));
    return search.valid();
}

bool browseForFolder(void* owner, const std::u16string& title, std::string& chosen)
{
    BROWSEINFOW info{};
    info.hwndOwner = static_cast<HWND>(owner);
    info.lpszTitle = reinterpret_cast<const wchar_t*>(title.c_str());
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE; // 0x49
    TaskMemory<ITEMIDLIST_ABSOLUTE> list(SHBrowseForFolderW(&info));
    wchar_t path[MAX_PATH] = {};
    if (list.get() == nullptr || !SHGetPathFromIDListW(list.get(), path))
        return false;
    // Twice MAX_PATH leaves room for double-byte code pages. A path that does not fit converts to
    // 0 and is refused.
    char ansi[MAX_PATH * 2] = {};
    if (WideCharToMultiByte(CP_ACP, 0, path, -1, ansi, sizeof ansi, nullptr, nullptr) == 0)
        return false;
    chosen = ansi;
    return true;
}
