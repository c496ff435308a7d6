#include "FileRemovalWin32.h"

#include "WideText.h"
#include "WinHandles.h"

#include <vector>

namespace {

// Below this length every file call takes the path as it is.
const size_t kPlainPathLimit = MAX_PATH - 12;

bool isDotName(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

} // namespace

std::wstring apiPath(const std::u16string& path)
{
    std::wstring plain(wide(path));
    if (plain.size() < kPlainPathLimit || plain.compare(0, 4, L"\\\\?\\") == 0)
        return plain;
    DWORD needed = GetFullPathNameW(plain.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return plain;
    std::vector<wchar_t> full(needed + 1);
    DWORD length = GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return plain;
    std::wstring absolute(full.data(), length);
    if (absolute.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + absolute.substr(2);
    return L"\\\\?\\" + absolute;
}

bool Win32RemovalTarget::deleteFile(const std::u16string& path)
{
    return DeleteFileW(apiPath(path).c_str()) != 0;
}

FolderRemoval Win32RemovalTarget::removeFolder(const std::u16string& path)
{
    if (RemoveDirectoryW(apiPath(path).c_str()))
        return FolderRemoval::Removed;
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return FolderRemoval::Missing;
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_DIRECTORY:
    case ERROR_SHARING_VIOLATION:
        return FolderRemoval::Occupied;
    default:
        return FolderRemoval::Failed;
    }
}

void deleteTree(const std::u16string& folder)
{
    {
        WIN32_FIND_DATAW entry;
        FindHandle find(FindFirstFileW(apiPath(folder + u"\\*.*").c_str(), &entry));
        if (find.valid()) {
            do {
                if (isDotName(entry.cFileName))
                    continue;
                std::u16string child = folder + u"\\" + fromWide(entry.cFileName);
                std::wstring childPath = apiPath(child);
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                        RemoveDirectoryW(childPath.c_str());
                    else
                        deleteTree(child);
                } else {
                    SetFileAttributesW(childPath.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(childPath.c_str());
                }
            } while (FindNextFileW(find.get(), &entry));
        }
    }
    RemoveDirectoryW(apiPath(folder).c_str());
}

void deleteFileOrTree(const std::u16string& path)
{
    if (!DeleteFileW(apiPath(path).c_str()))
        deleteTree(path);
}
