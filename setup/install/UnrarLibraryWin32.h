// The UnRAR library, loaded at run time and reached only through the
// functions it exports by name. Windows only.
#pragma once

#include "UnrarApi.h"
#include "WinHandles.h"

#include <string>

class UnrarLibrary {
public:
    // Loads the staged copy at `copyPath` when its bytes equal
    // `originalPath`'s (see VerifiedLibrary.h) and looks up the seven
    // functions. False when it cannot be loaded or a function is missing;
    // stays loaded on success.
    bool load(const std::wstring& copyPath, const std::wstring& originalPath);
    bool loaded() const { return module_.valid(); }

    unrar::OpenArchiveFn openArchive = nullptr;
    unrar::CloseArchiveFn closeArchive = nullptr;
    unrar::ReadHeaderFn readHeader = nullptr;
    unrar::ProcessFileFn processFile = nullptr;
    unrar::SetChangeVolProcFn setChangeVolProc = nullptr;
    unrar::SetProcessDataProcFn setProcessDataProc = nullptr;
    unrar::SetPasswordFn setPassword = nullptr;
    // Looked up besides the seven: names beyond 259 bytes come only through
    // it. Null in a library without it; readHeader serves then.
    unrar::ReadHeaderExFn readHeaderEx = nullptr;

private:
    LibraryModule module_;
};
