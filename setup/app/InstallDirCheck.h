// Whether a folder may be the installation folder. The elevated installer
// writes there and the uninstaller deletes there, and the folder's name comes
// from places a standard user can write (the registry, the options screen).
#pragma once

#include <string>

// An absolute local folder (see isLocalFolderPath) that is none of: a
// profile or the profiles' root, Windows or anything below it, a
// program-files folder itself. Compared by name (case-insensitive, short
// names made long) and, for a folder that exists, by the path it finally
// resolves to, so that a link to one of them counts as that folder.
bool isAcceptableInstallDir(const std::string& folder);

// True when `folder` lies below a program-files folder, where it inherits
// that folder's access list.
bool isBelowProgramFiles(const std::string& folder);
