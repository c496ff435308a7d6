// A DLL planted under the names of system DLLs (winmm.dll, dsound.dll, ...)
// where a standard user could put one. When any process loads it, it appends
// one line to C:\markers\<its file name>.txt:
//   <its path> | <how> | <the program that loaded it>
// where <how> is one of
//   import   the program's own import table names it;
//   start    loaded while the process started, for a DLL the program
//            imports (a dependency of a dependency);
//   runtime  loaded by LoadLibrary after the process started.
// It exports nothing and imports only DLLs every process has, so it loads in
// every process whatever name it carries.
#include <windows.h>

#include <string>

namespace {

// Whether the main program's import table names `fileName` (compared
// without regard to case).
bool importedByProgram(const std::wstring& fileName)
{
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return false;
    for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        const char* name = reinterpret_cast<const char*>(base + entry->Name);
        std::wstring wide(name, name + lstrlenA(name));
        if (lstrcmpiW(wide.c_str(), fileName.c_str()) == 0)
            return true;
    }
    return false;
}

std::wstring modulePath(HMODULE module)
{
    wchar_t path[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH * 2);
    return std::wstring(path, length < MAX_PATH * 2 ? length : 0);
}

// `atStart`: the loader's reserved argument, set for DLLs loaded while the
// process starts.
void writeMarker(HMODULE self, bool atStart)
{
    const std::wstring own = modulePath(self);
    const std::wstring fileName = own.substr(own.find_last_of(L"\\/") + 1);
    const wchar_t* how = !atStart ? L"runtime" : importedByProgram(fileName) ? L"import" : L"start";
    CreateDirectoryW(L"C:\\markers", nullptr);
    const std::wstring marker = L"C:\\markers\\" + fileName + L".txt";
    const HANDLE file = CreateFileW(marker.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::wstring line = own + L" | " + how + L" | " + modulePath(nullptr) + L"\r\n";
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string text(bytes > 0 ? bytes : 0, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), &text[0], bytes, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
        writeMarker(instance, reserved != nullptr);
    return TRUE;
}
