// The uninstaller's deletions, kept to its roots (see OwnedRemovalWin32.h):
// a link is never followed, and nothing outside the installation folder and
// the shortcut folders is ever changed.
#pragma once

#include "OwnedRemovalWin32.h"
#include "RemovalPasses.h"

#include <string>

// The form of a path to hand to the file calls: long paths get the "\\?\"
// prefix so that deep folders stay reachable.
std::wstring apiPath(const std::u16string& path);

// The passes' file system. What the roots refuse counts as occupied, so the
// walk up from an entry stops below the installation folder and below the
// desktop and program-menu folders.
class Win32RemovalTarget : public RemovalTarget {
public:
    explicit Win32RemovalTarget(const OwnedRoots& roots) : roots_(roots) {}
    FileRemoval deleteFile(const std::u16string& path) override;
    FolderRemoval removeFolder(const std::u16string& path) override;

private:
    const OwnedRoots& roots_;
};

// Deletes `path`: a file as a file, a link as a link, a folder with
// everything in it, read-only files included. A link inside the folder is
// removed as a link, never entered; a folder whose final path lies outside
// the roots is not walked. Failures are ignored.
void deleteFileOrTree(const OwnedRoots& roots, const std::u16string& path);
