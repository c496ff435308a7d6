// Loads a library from a copy in a shared folder (the temporary folder) only
// when the copy holds exactly the bytes of the original on the medium. A
// different or missing copy is replaced from the original first; a library
// that someone else put there is never loaded.
#pragma once

#include <string>

// The module handle, or null when the original cannot be read or the copy
// cannot be made to match it.
void* loadVerifiedLibrary(const std::string& copyPath, const std::string& originalPath);
