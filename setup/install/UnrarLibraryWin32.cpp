/*
 * Loads the UnRAR library from a verified copy and binds its exports into UnrarLibrary's function
 * pointers. module_ is set only when every required function resolves, so loaded() reports a
 * complete binding.
 */
#include "UnrarLibraryWin32.h"

#include "VerifiedLibrary.h"

namespace {

template <typename Fn>
bool lookUp(HMODULE module, const char* name, Fn& out)
{
    // Goes through void* to turn the FARPROC into the wanted function-pointer type.
    out = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return out != nullptr;
}

} // namespace

bool UnrarLibrary::load(const std::wstring& copyPath, const std::wstring& originalPath)
{
    // After a successful load, later calls keep the existing module and pointers.
    if (loaded())
        return true;
    LibraryModule module(static_cast<HMODULE>(loadVerifiedLibrary(copyPath, originalPath)));
    if (!module.valid())
        return false;
    HMODULE m = module.get();
    // A missing required function returns false before module_ is assigned, so loaded() stays
    // false.
    if (!lookUp(m, "RAROpenArchive", openArchive) || !lookUp(m, "RARCloseArchive", closeArchive) ||
        !lookUp(m, "RARReadHeader", readHeader) || !lookUp(m, "RARProcessFile", processFile) ||
        !lookUp(m, "RARSetChangeVolProc", setChangeVolProc) ||
        !lookUp(m, "RARSetProcessDataProc", setProcessDataProc) || !lookUp(m, "RARSetPassword", setPassword))
        return false;
    // The result is ignored: this function is optional and stays null when absent.
    lookUp(m, "RARReadHeaderEx", readHeaderEx);
    module_ = std::move(module);
    return true;
}
