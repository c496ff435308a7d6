#include "InstallDirCheck.h"

#include "FolderRules.h"
#include "Registry.h"
#include "WinHandles.h"
#include "WindowsVersion.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace {

// Upper-cased with the system's case table, then in comparable form.
std::wstring comparable(std::wstring path)
{
    if (!path.empty())
        CharUpperBuffW(&path[0], static_cast<DWORD>(path.size()));
    return comparableFolder(path);
}

// The names a folder goes by: as given, with short names made long, and, when
// it exists, the path it finally resolves to (through links and junctions).
std::vector<std::wstring> namesOf(const std::wstring& path)
{
    std::vector<std::wstring> names{comparable(path)};
    std::vector<wchar_t> buffer(32768);
    const DWORD size = static_cast<DWORD>(buffer.size());
    DWORD n = GetLongPathNameW(path.c_str(), buffer.data(), size);
    if (n > 0 && n < size)
        names.push_back(comparable(buffer.data()));
    FileHandle folder(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (folder.valid()) {
        n = GetFinalPathNameByHandleW(folder.get(), buffer.data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n > 0 && n < size) {
            std::wstring final(buffer.data(), n);
            if (final.compare(0, 4, L"\\\\?\\") == 0)
                final.erase(0, 4);
            names.push_back(comparable(final));
        }
    }
    return names;
}

void addShellFolder(std::vector<std::wstring>& out, int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, path)) && path[0])
        out.push_back(path);
}

// A folder of the profile list; read, never asked of the shell, which may
// write defaults into the machine's keys.
void addProfileListFolder(std::vector<std::wstring>& out, const char* name)
{
    std::string value;
    if (!registry::readString(registry::Root::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
                              name, value) || value.empty())
        return;
    char expanded[MAX_PATH] = {};
    const DWORD n = ExpandEnvironmentStringsA(value.c_str(), expanded, MAX_PATH);
    if (n > 0 && n <= MAX_PATH)
        out.push_back(toWide(expanded));
}

std::wstring parentOf(const std::wstring& path)
{
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos || cut < 3 ? std::wstring() : path.substr(0, cut);
}

std::vector<std::wstring> programFilesFolders()
{
    std::vector<std::wstring> folders;
    for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROGRAM_FILES_COMMONX86})
        addShellFolder(folders, csidl);
    std::string configured; // the value the default folder is built from
    if (registry::readString(registry::Root::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                             "ProgramFilesDir", configured) && !configured.empty())
        folders.push_back(toWide(configured));
    return folders;
}

// Folders that may hold the installation folder but never be it.
std::vector<std::wstring> refusedFolders()
{
    std::vector<std::wstring> folders = programFilesFolders();
    addShellFolder(folders, CSIDL_PROFILE);
    addProfileListFolder(folders, "ProfilesDirectory");
    addProfileListFolder(folders, "Public");
    wchar_t profile[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, profile)))
        if (!parentOf(profile).empty())
            folders.push_back(parentOf(profile)); // the profiles' root, where the list names none
    return folders;
}

// The system's folders: neither they nor anything below them.
std::vector<std::wstring> systemFolders()
{
    std::vector<std::wstring> folders;
    addShellFolder(folders, CSIDL_WINDOWS);
    addShellFolder(folders, CSIDL_SYSTEM);
    addShellFolder(folders, CSIDL_SYSTEMX86);
    wchar_t path[MAX_PATH] = {};
    UINT n = GetSystemWindowsDirectoryW(path, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        folders.push_back(path);
    return folders;
}

bool matchesAny(const std::vector<std::wstring>& names, const std::vector<std::wstring>& folders, bool below)
{
    for (const std::wstring& folder : folders)
        for (const std::wstring& other : namesOf(folder))
            for (const std::wstring& name : names)
                if (below ? isSameOrBelow(name, other) : name == other)
                    return true;
    return false;
}

} // namespace

bool isAcceptableInstallDir(const std::string& folder)
{
    const std::wstring wide = toWide(folder);
    if (!isLocalFolderPath(wide))
        return false;
    const std::vector<std::wstring> names = namesOf(wide);
    for (const std::wstring& name : names)
        if (name.size() <= 2) // a drive's root, reached through a link
            return false;
    return !matchesAny(names, refusedFolders(), false) && !matchesAny(names, systemFolders(), true);
}

bool isBelowProgramFiles(const std::string& folder)
{
    const std::wstring wide = toWide(folder);
    if (!isLocalFolderPath(wide))
        return false;
    // Every name, the resolved one included: a link below Program Files to a
    // folder elsewhere does not inherit Program Files' list.
    std::vector<std::wstring> roots;
    for (const std::wstring& root : programFilesFolders())
        for (const std::wstring& name : namesOf(root))
            roots.push_back(name);
    for (const std::wstring& name : namesOf(wide)) {
        bool below = false;
        for (const std::wstring& root : roots)
            below = below || (name != root && isSameOrBelow(name, root));
        if (!below)
            return false;
    }
    return true;
}
