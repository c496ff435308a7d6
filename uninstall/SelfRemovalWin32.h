// The uninstaller's removal of itself, through a batch file that runs after
// the program has ended.
#pragma once

#include <string>

// Writes the batch file (see SelfRemovalScript.h) as "c:\$$uninst$$.bat", or
// when that cannot be created new, under a unique name in the user's
// temporary folder, and starts it hidden at idle priority. Before the start the
// root of the current drive becomes the current folder, so relative paths are
// resolved there afterwards. False when no batch file could be written or
// started. `uninstaller` is the program's own path.
bool startSelfRemoval(const std::u16string& installDir, const std::u16string& uninstaller);
