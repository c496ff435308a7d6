// Deleting files and folders with the wide Win32 calls.
#pragma once

#include "RemovalPasses.h"

#include <string>

// The form of a path to hand to the file calls: long paths get the "\\?\"
// prefix so that deep folders stay reachable.
std::wstring apiPath(const std::u16string& path);

class Win32RemovalTarget : public RemovalTarget {
public:
    bool deleteFile(const std::u16string& path) override;
    FolderRemoval removeFolder(const std::u16string& path) override;
};

// Removes a folder with everything in it, read-only files included. A linked
// folder (junction or symbolic link) inside it is removed as a link; what it
// points to is left alone. Failures are ignored.
void deleteTree(const std::u16string& folder);

// Deletes `path` as a file, or when that fails, as a folder tree.
void deleteFileOrTree(const std::u16string& path);
