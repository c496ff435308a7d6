// Deleting files and folders with the wide Win32 calls. A link (junction,
// symbolic link) is never followed: it is removed as a link, or left where
// it is, and what it leads to is never changed.
#pragma once

#include "RemovalPasses.h"

#include <string>

// The form of a path to hand to the file calls: long paths get the "\\?\"
// prefix so that deep folders stay reachable.
std::wstring apiPath(const std::u16string& path);

// A folder link counts as occupied: removing it would succeed whatever lies
// behind it, so it is no folder that the removal can have emptied.
class Win32RemovalTarget : public RemovalTarget {
public:
    bool deleteFile(const std::u16string& path) override;
    FolderRemoval removeFolder(const std::u16string& path) override;
};

// Deletes `path`: a file as a file, a link as a link, a folder with
// everything in it, read-only files included. A link inside the folder is
// removed as a link. A name that the file calls cannot reach without going
// through to what it leads to (a link the system does not report as one)
// stays. Failures are ignored.
void deleteFileOrTree(const std::u16string& path);
