/*
 * Deletes the uninstaller's files, links and folder trees, passing the roots to every
 * owned-removal call. deleteTree walks a folder with FindFirstFileW: it recurses only into real
 * folders, deletes files and links as entries, and then removes the folder. Win32RemovalTarget
 * maps the owned-removal results onto the removal passes' results.
 */
#include "FileRemovalWin32.h"

#include "OwnedPath.h"
#include "WideText.h"
#include "WinHandles.h"

namespace {

bool isDotName(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// Removes a folder that is no link, with everything in it.
void deleteTree(const OwnedRoots& roots, const std::u16string& folder)
{
    // A folder the roots refuse is neither listed nor entered.
    if (!ownsFolder(roots, folder))
        return;
    {
        // The braces close the search handle before the folder itself is removed.
        WIN32_FIND_DATAW entry;
        FindHandle find(FindFirstFileW(apiPath(folder + u"\\*").c_str(), &entry));
        if (find.valid()) {
            do {
                if (isDotName(entry.cFileName))
                    continue;
                std::u16string child = folder + u"\\" + fromWide(entry.cFileName);
                const DWORD attributes = entry.dwFileAttributes;
                // A folder that is a reparse point goes to deleteOwnedFile, which removes the link
                // without entering its target.
                if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    deleteTree(roots, child);
                else
                    deleteOwnedFile(roots, child);
            } while (FindNextFileW(find.get(), &entry));
        }
    }
    // The result is ignored; the folder stays if anything in it remained.
    removeOwnedFolder(roots, folder);
}

} // namespace

std::wstring apiPath(const std::u16string& path)
{
    return ownedApiPath(path);
}

FileRemoval Win32RemovalTarget::deleteFile(const std::u16string& path)
{
    // The passes leave read-only files where they are.
    switch (deleteOwnedFile(roots_, path, ReadOnlyFiles::Stay)) {
    case OwnedRemoval::Removed:
        return FileRemoval::Removed;
    case OwnedRemoval::Missing:
        return FileRemoval::Missing;
    default:
        return FileRemoval::Stays;
    }
}

FolderRemoval Win32RemovalTarget::removeFolder(const std::u16string& path)
{
    switch (removeOwnedFolder(roots_, path)) {
    case OwnedRemoval::Removed:
        return FolderRemoval::Removed;
    case OwnedRemoval::Missing:
        return FolderRemoval::Missing;
    case OwnedRemoval::Occupied:
    // A refusal counts as occupied so that the passes stop their walk upward there.
    case OwnedRemoval::Refused:
        return FolderRemoval::Occupied;
    default:
        return FolderRemoval::Failed;
    }
}

void deleteFileOrTree(const OwnedRoots& roots, const std::u16string& path)
{
    // "Screens\" names the folder "Screens".
    std::u16string trimmed = path;
    // Keeps at least three characters so a drive root such as "C:\" is not cut to "C:".
    while (trimmed.size() > 3 && isSeparator(trimmed.back()))
        trimmed.pop_back();
    if (!owned_path::isPlainFullPath(trimmed))
        return;
    WIN32_FIND_DATAW found;
    {
        // The search on the path itself gives its attributes without following a link; the handle
        // closes at the brace and `found` keeps the data.
        FindHandle find(FindFirstFileW(apiPath(trimmed).c_str(), &found));
        if (!find.valid())
            return;
    }
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        deleteTree(roots, trimmed);
    else
        deleteOwnedFile(roots, trimmed);
}
