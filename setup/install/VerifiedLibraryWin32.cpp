#include "VerifiedLibrary.h"

#include "FileBytesWin32.h"
#include "WinHandles.h"

#include <windows.h>

#include <vector>

namespace {

constexpr DWORD kMaxLibraryBytes = 64u << 20;

// Opened for reading with writers and deleters shut out; a link in the
// copy's place is opened as itself and refused.
HANDLE openLocked(const std::wstring& path, DWORD flags)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr);
}

bool isPlainFile(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// By the full path; the library's imports (powrprof.dll and others) from
// System32 alone, never from the copy's folder or the current one.
HMODULE loadFromSystem32Imports(const std::wstring& path)
{
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER)
        return module;
    // A system that does not know the search flags: the copy's own folder,
    // private to this run, is searched first instead of the current one.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

void* loadVerifiedLibrary(const std::wstring& copyPath, const std::wstring& originalPath)
{
    std::vector<char> original;
    {
        FileHandle source(openLocked(originalPath, FILE_ATTRIBUTE_NORMAL));
        if (!source.valid() || !readWholeFile(source.get(), kMaxLibraryBytes, original) || original.empty())
            return nullptr;
    }
    FileHandle copy(openLocked(copyPath, FILE_FLAG_OPEN_REPARSE_POINT));
    std::vector<char> bytes;
    if (!copy.valid() || !isPlainFile(copy.get()) || !readWholeFile(copy.get(), kMaxLibraryBytes, bytes) ||
        bytes != original)
        return nullptr;
    return loadFromSystem32Imports(copyPath);
}
