// Loads a library from its staged copy only when the copy holds exactly the
// bytes of the original on the medium. The copy is held open, with writers
// and deleters shut out, from the comparison until the loader has mapped
// it, so the bytes compared are the bytes that run. A copy that differs is
// neither loaded nor touched.
#pragma once

#include <string>

// The module handle, or null when the original cannot be read or the copy
// is missing, a link, or different. The library's own imports are taken
// from System32 only.
void* loadVerifiedLibrary(const std::wstring& copyPath, const std::wstring& originalPath);
