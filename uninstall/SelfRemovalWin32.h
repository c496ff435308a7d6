// The uninstaller's removal of itself, through a batch file that runs after
// the program has ended.
#pragma once

#include <string>

// Writes the batch file (see SelfRemovalScript.h) as "$$uninst$$.bat" in a
// new private folder with an unguessable name, and starts it hidden at idle
// priority through the system's cmd.exe, named by its full path, without
// AutoRun commands. When the process is elevated the folder lies in the
// Windows folder's Temp and only administrators and the system may change
// it; otherwise it lies in the user's temporary folder and only the user may
// (see privateScriptFolder). Before the start the root of the current drive
// becomes the current folder, so that the ending program holds no folder
// the script removes. False when no batch file could be written or started.
// `uninstaller` is the program's own path.
bool startSelfRemoval(const std::u16string& installDir, const std::u16string& uninstaller);
