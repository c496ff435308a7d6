/*
 * Carries out removals under OwnedRoots. openOwn opens the object itself with delete access,
 * locate reads its volume serial and volume-relative final path from that handle,
 * OwnedRoots::allows checks that location against the roots, and markForDeletion deletes through
 * the same handle. Roots must be added with add before any removal, since an empty list allows
 * nothing. Each call's outcome is an OwnedRemoval, mapped from the last system error where a call
 * fails.
 */
#include "OwnedRemovalWin32.h"

#include "LongPath.h"
#include "OwnedPath.h"
#include "WinHandles.h"

#include <windows.h>

namespace {

// Bounds finalName's grow-and-retry; a further try is needed only when the name grew between
// calls.
const int kFinalPathTries = 3;

// The attributes FileBasicInfo takes back for a file that stays.
const DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                  FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;

std::u16string fromWide(const wchar_t* text, size_t length)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

std::u16string finalName(HANDLE file, DWORD volumeForm)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int attempt = 0; attempt < kFinalPathTries; ++attempt) {
        DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                 FILE_NAME_NORMALIZED | volumeForm);
        if (length == 0)
            return {};
        // The call returns the length without terminator when the name fits and the needed size
        // with terminator when it does not, so a length below the buffer size means success.
        if (length < buffer.size())
            return fromWide(buffer.data(), length);
        buffer.resize(length + 1);
    }
    return {};
}

std::u16string finalPathOf(HANDLE file)
{
    std::u16string result = owned_path::driveFormOf(finalName(file, VOLUME_NAME_DOS));
    // Trailing backslashes go, but a drive root such as "C:\" keeps its three characters.
    while (result.size() > 3 && result.back() == u'\\')
        result.pop_back();
    return result;
}

// The final path on the object's volume. Wine reports no final path longer
// than MAX_PATH; the name the file system gives the open object stands in
// for it there (Windows reports every length, with long names, which the
// opened name need not have).
bool locate(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info, OwnedLocation& where)
{
    where.volume = info.dwVolumeSerialNumber;
    where.path = finalName(file, VOLUME_NAME_NONE);
    if (where.path.empty()) {
        // The buffer is made of DWORDs so that the structure's fields are aligned; 16 K of them
        // give 64 KiB.
        std::vector<DWORD> buffer(16 * 1024);
        auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        if (!GetFileInformationByHandleEx(file, FileNameInfo, name, static_cast<DWORD>(buffer.size() * sizeof(DWORD))))
            return false;
        where.path = fromWide(name->FileName, name->FileNameLength / sizeof(wchar_t));
    }
    while (where.path.size() > 1 && where.path.back() == u'\\')
        where.path.pop_back();
    // Only a path starting with a backslash is a location; a volume's root reduces to "\", which
    // add refuses by its length.
    return !where.path.empty() && where.path[0] == u'\\';
}

bool locate(HANDLE file, OwnedLocation& where)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(file, &info) && locate(file, info, where);
}

bool allowed(const OwnedRoots& roots, HANDLE file, const BY_HANDLE_FILE_INFORMATION& info, bool folder)
{
    OwnedLocation where;
    return locate(file, info, where) && roots.allows(where, folder);
}

OwnedRemoval openFailure()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return OwnedRemoval::Missing;
    case ERROR_SHARING_VIOLATION:
        return OwnedRemoval::Occupied;
    default:
        return OwnedRemoval::Failed;
    }
}

// The object `path` names, opened for deletion as itself (a link is not
// followed), with its information. Without a plain full path nothing is
// opened; an object whose information cannot be read counts as failed.
FileHandle openOwn(const std::u16string& path, OwnedRemoval& failure, BY_HANDLE_FILE_INFORMATION& info)
{
    // Refused is set first, so a path that fails the form check returns with it and no further
    // branch.
    failure = OwnedRemoval::Refused;
    if (!owned_path::isPlainFullPath(path))
        return FileHandle();
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link as itself, FILE_FLAG_BACKUP_SEMANTICS lets a
    // folder be opened at all, and sharing every mode lets the open succeed while others hold the
    // object.
    FileHandle file(CreateFileW(ownedApiPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        failure = openFailure();
        return file;
    }
    if (!GetFileInformationByHandle(file.get(), &info)) {
        failure = OwnedRemoval::Failed;
        return FileHandle();
    }
    return file;
}

bool markForDeletion(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    // Marks the object to go when its last handle closes; the call fails on a folder with entries
    // or a read-only file.
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

bool setAttributes(HANDLE file, DWORD attributes)
{
    FILE_BASIC_INFO basic{}; // zero times stay as they are
    // FileBasicInfo reads zero attributes as no change, so clearing them all needs
    // FILE_ATTRIBUTE_NORMAL.
    basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

} // namespace

std::wstring ownedApiPath(const std::u16string& path)
{
    return extendedPath(std::wstring(reinterpret_cast<const wchar_t*>(path.c_str()), path.size()));
}

namespace {

// `path` opened only to ask where it lies and what it is; `flags` adds
// FILE_FLAG_OPEN_REPARSE_POINT where a link is to be seen as itself.
FileHandle openToQuery(const std::u16string& path, DWORD flags)
{
    return FileHandle(CreateFileW(ownedApiPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
}

} // namespace

std::u16string resolvedPath(const std::u16string& path)
{
    FileHandle file = openToQuery(path, 0);
    return file.valid() ? finalPathOf(file.get()) : std::u16string();
}

bool OwnedRoots::add(const std::u16string& folder, Scope scope)
{
    FileHandle file = openToQuery(folder, 0);
    OwnedLocation where;
    // A volume's root holds everything else on it: never a root of ours.
    if (!file.valid() || !locate(file.get(), where) || where.path.size() <= 1)
        return false;
    roots_.push_back({where, scope});
    return true;
}

bool OwnedRoots::allows(const OwnedLocation& where, bool folder) const
{
    for (const Root& root : roots_) {
        // A root on another volume is skipped even when the paths match.
        if (where.volume != root.where.volume)
            continue;
        if (owned_path::liesBelow(where.path, root.where.path)) {
            // Under a Shortcuts root only folders and .lnk or .url files below it may go.
            if (root.scope != Scope::Shortcuts || folder || owned_path::isShortcutFile(where.path))
                return true;
        } else if (root.scope == Scope::ContentsAndFolder && folder &&
                   owned_path::samePath(where.path, root.where.path)) {
            return true;
        }
    }
    return false;
}

bool ownsFolder(const OwnedRoots& roots, const std::u16string& path)
{
    if (!owned_path::isPlainFullPath(path))
        return false;
    FileHandle file = openToQuery(path, FILE_FLAG_OPEN_REPARSE_POINT);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &info))
        return false;
    // Opened as itself, a folder link shows the reparse attribute and is refused, so a walk never
    // crosses into what a link leads to.
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && allowed(roots, file.get(), info, true);
}

OwnedRemoval deleteOwnedFile(const OwnedRoots& roots, const std::u16string& path, ReadOnlyFiles readOnly)
{
    OwnedRemoval failure;
    BY_HANDLE_FILE_INFORMATION info{};
    FileHandle file = openOwn(path, failure, info);
    if (!file.valid())
        return failure;
    const DWORD attributes = info.dwFileAttributes;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A real folder is not this call's kind; a folder link, being a link, is deleted like a file.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !link)
        return OwnedRemoval::Occupied;
    if (!allowed(roots, file.get(), info, false))
        return OwnedRemoval::Refused;
    if (markForDeletion(file.get()))
        return OwnedRemoval::Removed;
    // A link never gets attributes set.
    if (link || !(attributes & FILE_ATTRIBUTE_READONLY) || readOnly == ReadOnlyFiles::Stay)
        return GetLastError() == ERROR_SHARING_VIOLATION ? OwnedRemoval::Occupied : OwnedRemoval::Failed;
    // Read-only is cleared from the settable attributes only and the deletion retried; if it fails
    // again the attributes are set back as they were.
    if (!setAttributes(file.get(), attributes & kSettableAttributes & ~FILE_ATTRIBUTE_READONLY))
        return OwnedRemoval::Failed;
    if (markForDeletion(file.get()))
        return OwnedRemoval::Removed;
    setAttributes(file.get(), attributes & kSettableAttributes);
    return OwnedRemoval::Failed;
}

OwnedRemoval removeOwnedFolder(const OwnedRoots& roots, const std::u16string& path)
{
    OwnedRemoval failure;
    BY_HANDLE_FILE_INFORMATION info{};
    FileHandle file = openOwn(path, failure, info);
    if (!file.valid())
        return failure;
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return OwnedRemoval::Occupied;
    if (!allowed(roots, file.get(), info, true))
        return OwnedRemoval::Refused;
    if (markForDeletion(file.get()))
        return OwnedRemoval::Removed;
    // A folder that still holds entries, or is held open elsewhere, stays as Occupied.
    switch (GetLastError()) {
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_SHARING_VIOLATION:
        return OwnedRemoval::Occupied;
    default:
        return OwnedRemoval::Failed;
    }
}
