// Where our programs take DLLs from. setup and uninstall run as
// administrator from folders a standard user may write to (the medium copy,
// TEMP, a download folder), so a DLL found there by name would run with
// their rights. Every program calls restrictDllSearchToSystem32() as its
// first statement, and takes DLLs outside the loader's KnownDLLs list only
// through loadSystemLibrary().
#pragma once

#include <windows.h>

#include <string>

// Limits every later load by bare name to System32: neither the program's
// folder nor the current folder nor PATH is searched. On systems without
// SetDefaultDllDirectories (Vista and 7 before KB2533623) only the current
// folder can be taken out; the program's own imports are KnownDLLs, so that
// is the one place left where a planted DLL would be found first.
inline void restrictDllSearchToSystem32()
{
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    // Found by name: an import of it would stop the program from starting on
    // those older systems.
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault != nullptr)
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
}

// Loads `name` (a bare file name such as L"dsound.dll") from System32, its
// own imports from System32 too. Null when it cannot be loaded.
inline HMODULE loadSystemLibrary(const wchar_t* name)
{
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER)
        return module;
    // The search flags are unknown to this system: the full System32 path,
    // with the DLL's own folder searched first for its imports.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
