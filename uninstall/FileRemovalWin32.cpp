#include "FileRemovalWin32.h"

#include "LongPath.h"

#include "WideText.h"
#include "WinHandles.h"

#include <vector>

namespace {

// The attributes SetFileAttributesW takes: those a file that stays gets back.
const DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                  FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;

const int kFinalPathTries = 3;

bool isDotName(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// What a name stands for when it is removed.
enum class EntryKind {
    Missing,
    Unknown,   // it cannot be looked at
    File,
    Folder,
    Link,      // removed as a link
    Elsewhere, // the file calls on this name reach another object: left alone
};

enum class LinkOpening { Follow, Own };

// The normalized full path ("\\?\C:\..." form, without a final "\") of what
// `path` names: with Own, a link itself rather than what it leads to. Empty
// when it cannot be told.
std::wstring finalPath(const std::wstring& path, LinkOpening opening)
{
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (opening == LinkOpening::Own ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                flags, nullptr));
    if (!file.valid())
        return {};
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int attempt = 0; attempt < kFinalPathTries; ++attempt) {
        DWORD length = GetFinalPathNameByHandleW(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            std::wstring result(buffer.data(), length);
            while (!result.empty() && result.back() == L'\\')
                result.pop_back();
            return result;
        }
        buffer.resize(length + 1);
    }
    return {};
}

bool samePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// `path` is the entry `name` of the folder whose final path is `folderFinal`.
// A link that the system does not report as one (Wine reports no file link,
// and opens what any link leads to) shows itself by a final path of its own
// that is not the folder's plus its name. Without final paths the attributes
// decide.
EntryKind kindOf(const std::u16string& path, DWORD attributes, const wchar_t* name, const std::wstring& folderFinal)
{
    if (!folderFinal.empty()) {
        std::wstring own = finalPath(apiPath(path), LinkOpening::Own);
        if (!own.empty() && !samePath(own, folderFinal + L"\\" + name))
            return EntryKind::Elsewhere;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return EntryKind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
}

// The kind of a single path, without following it if it is a link.
EntryKind kindOf(const std::u16string& path, DWORD& attributes)
{
    // A wildcard would make the lookup a pattern that names other entries.
    if (path.find_first_of(u"*?") != std::u16string::npos)
        return EntryKind::Missing;
    WIN32_FIND_DATAW found;
    {
        FindHandle find(FindFirstFileW(apiPath(path).c_str(), &found));
        if (!find.valid()) {
            DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::Missing
                                                                                 : EntryKind::Unknown;
        }
    }
    attributes = found.dwFileAttributes;
    size_t cut = path.find_last_of(u"\\/");
    // The folder keeps its final "\", so that "C:\x" gives the drive's root.
    std::wstring folder = cut == std::u16string::npos ? std::wstring(L".") : apiPath(path.substr(0, cut + 1));
    return kindOf(path, attributes, found.cFileName, finalPath(folder, LinkOpening::Follow));
}

void removeLink(const std::u16string& path, DWORD attributes)
{
    std::wstring target = apiPath(path);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(target.c_str());
    else
        DeleteFileW(target.c_str());
}

// Deletes a file, clearing its read-only attribute when that is what keeps
// it. A file that stays keeps its attributes.
void deleteFileAnyway(const std::u16string& path, DWORD attributes)
{
    std::wstring target = apiPath(path);
    if (DeleteFileW(target.c_str()) || !(attributes & FILE_ATTRIBUTE_READONLY))
        return;
    if (SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL) && !DeleteFileW(target.c_str()))
        SetFileAttributesW(target.c_str(), attributes & kSettableAttributes);
}

// Removes a folder that is no link, with everything in it.
void deleteTree(const std::u16string& folder)
{
    std::wstring folderFinal = finalPath(apiPath(folder), LinkOpening::Follow);
    {
        WIN32_FIND_DATAW entry;
        FindHandle find(FindFirstFileW(apiPath(folder + u"\\*.*").c_str(), &entry));
        if (find.valid()) {
            do {
                if (isDotName(entry.cFileName))
                    continue;
                std::u16string child = folder + u"\\" + fromWide(entry.cFileName);
                DWORD attributes = entry.dwFileAttributes;
                switch (kindOf(child, attributes, entry.cFileName, folderFinal)) {
                case EntryKind::Link:
                    removeLink(child, attributes);
                    break;
                case EntryKind::Folder:
                    deleteTree(child);
                    break;
                case EntryKind::File:
                    deleteFileAnyway(child, attributes);
                    break;
                default:
                    break;
                }
            } while (FindNextFileW(find.get(), &entry));
        }
    }
    RemoveDirectoryW(apiPath(folder).c_str());
}

} // namespace

std::wstring apiPath(const std::u16string& path)
{
    return extendedPath(wide(path));
}

bool Win32RemovalTarget::deleteFile(const std::u16string& path)
{
    DWORD attributes = 0;
    switch (kindOf(path, attributes)) {
    case EntryKind::File:
    case EntryKind::Link:
    case EntryKind::Unknown:
        return DeleteFileW(apiPath(path).c_str()) != 0;
    default:
        return false;
    }
}

FolderRemoval Win32RemovalTarget::removeFolder(const std::u16string& path)
{
    std::wstring target = apiPath(path);
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FolderRemoval::Occupied;
    if (RemoveDirectoryW(target.c_str()))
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

void deleteFileOrTree(const std::u16string& path)
{
    // "Screens\" names the folder "Screens"; "C:\" stays the root, never
    // "C:", which is the current folder of that drive.
    std::u16string trimmed = path;
    while (trimmed.size() > 1 && isSeparator(trimmed.back()) && trimmed[trimmed.size() - 2] != u':')
        trimmed.pop_back();
    DWORD attributes = 0;
    switch (kindOf(trimmed, attributes)) {
    case EntryKind::Link:
        removeLink(trimmed, attributes);
        break;
    case EntryKind::Folder:
        deleteTree(trimmed);
        break;
    // A file named on its own goes only when it can be deleted as it is.
    case EntryKind::File:
    case EntryKind::Unknown:
        DeleteFileW(apiPath(trimmed).c_str());
        break;
    default:
        break;
    }
}
