#include "StagingFolder.h"

#include "Elevation.h"
#include "FileBytesWin32.h"
#include "WinHandles.h"

#include <windows.h>
#include <objbase.h>
#include <sddl.h>

#include <cstdio>
#include <vector>

namespace staging {

const wchar_t kProgram[] = L"setup.exe";
const wchar_t kLibrary[] = L"unrar.dll";
const wchar_t kMusic[] = L"Back.ogg";

namespace {

const wchar_t kNamePrefix[] = L"kfr-";
constexpr size_t kRandomDigits = 32;
constexpr DWORD kMaxCompared = 256u << 20;

// Protected (nothing inherited from the parent), and inherited by every
// file made inside: full control for SYSTEM and Administrators, nobody else.
const wchar_t kAdministratorsOnly[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

struct InstallerFolder {
    std::wstring path;          // with a trailing backslash
    bool holdsProgram = false;  // the running program is the folder's copy
    FileHandle program;         // held too: a running program may still be renamed
    FileHandle library;
    FileHandle music;
};

InstallerFolder& installer()
{
    static InstallerFolder state;
    return state;
}

std::wstring withBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

// Where this process's level stages: the Windows folder's Temp when
// elevated (standard users may create there, but not enter what an
// administrator made with kAdministratorsOnly), else the user's own
// temporary folder. Ends with a backslash; empty when unknown.
std::wstring stagingRoot(bool elevated)
{
    wchar_t buffer[MAX_PATH];
    if (elevated) {
        const UINT n = GetSystemWindowsDirectoryW(buffer, MAX_PATH);
        return n > 0 && n < MAX_PATH ? withBackslash(std::wstring(buffer, n)) + L"Temp\\" : std::wstring();
    }
    const DWORD n = GetTempPathW(MAX_PATH, buffer);
    return n > 0 && n < MAX_PATH ? withBackslash(std::wstring(buffer, n)) : std::wstring();
}

// 128 bits from the system's random source, as hexadecimal digits.
bool randomName(std::wstring& name)
{
    GUID guid;
    if (FAILED(CoCreateGuid(&guid)))
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&guid);
    name = kNamePrefix;
    for (size_t i = 0; i < sizeof guid; ++i) {
        wchar_t digits[3];
        std::swprintf(digits, 3, L"%02x", bytes[i]);
        name += digits;
    }
    return true;
}

bool isStagingName(const std::wstring& name)
{
    const size_t prefix = sizeof kNamePrefix / sizeof kNamePrefix[0] - 1;
    if (name.size() != prefix + kRandomDigits || name.compare(0, prefix, kNamePrefix) != 0)
        return false;
    for (size_t i = prefix; i < name.size(); ++i)
        if (!iswxdigit(name[i]))
            return false;
    return true;
}

bool sameText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A new folder with a name nobody can foresee; an existing name (planted or
// a clash) is never taken, a new name is drawn instead.
bool makeFolder(bool elevated, std::wstring& folder)
{
    const std::wstring root = stagingRoot(elevated);
    if (root.empty())
        return false;
    LocalMemory descriptor;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    if (elevated) {
        CreateDirectoryW(root.c_str(), nullptr);
        PSECURITY_DESCRIPTOR raw = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdministratorsOnly, SDDL_REVISION_1, &raw, nullptr))
            return false;
        descriptor = LocalMemory(raw);
        attributes.lpSecurityDescriptor = raw;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::wstring name;
        if (!randomName(name))
            return false;
        const std::wstring path = root + name;
        if (CreateDirectoryW(path.c_str(), elevated ? &attributes : nullptr)) {
            folder = path + L"\\";
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

// Writes `source`'s bytes into a file that did not exist before: never
// through an existing file or link.
bool copyNew(const std::wstring& source, const std::wstring& target)
{
    FileHandle in(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid())
        return false;
    bool copied = false;
    {
        FileHandle out(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                   nullptr));
        if (!out.valid())
            return false;
        std::vector<char> buffer(1u << 16);
        for (;;) {
            DWORD got = 0, written = 0;
            if (!ReadFile(in.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
                break;
            if (got == 0) {
                copied = true;
                break;
            }
            if (!WriteFile(out.get(), buffer.data(), got, &written, nullptr) || written != got)
                break;
        }
        copied = copied && out.close();
    }
    if (!copied)
        DeleteFileW(target.c_str());
    return copied;
}

// Open for reading with writers and deleters shut out; a link in the
// file's place is not followed and not taken.
FileHandle openHeld(const std::wstring& path)
{
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file.valid() && (!GetFileInformationByHandle(file.get(), &info) ||
                         (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0))
        file.close();
    return file;
}

// The held file's bytes are `original`'s bytes.
bool sameBytes(HANDLE held, const std::wstring& original)
{
    FileHandle source(CreateFileW(original.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    std::vector<char> expected, actual;
    return source.valid() && readWholeFile(source.get(), kMaxCompared, expected) &&
           readWholeFile(held, kMaxCompared, actual) && expected == actual;
}

std::wstring moduleFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    std::wstring text(path, n);
    const size_t slash = text.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : text.substr(0, slash + 1);
}

// The folder (with its trailing backslash) is one that this process's
// level stages into: a staging name directly below this level's root, and
// no link.
bool isOwnStagingFolder(const std::wstring& folder)
{
    if (folder.size() < 2)
        return false;
    const std::wstring bare = folder.substr(0, folder.size() - 1);
    const size_t slash = bare.find_last_of(L'\\');
    if (slash == std::wstring::npos || !isStagingName(bare.substr(slash + 1)))
        return false;
    const DWORD attributes = GetFileAttributesW(bare.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
           sameText(bare.substr(0, slash + 1), stagingRoot(processIsElevated()));
}

// Removes what is left of the folder after this process has ended: the
// system's command processor, by its full path and without AutoRun, retries
// for at most about half a minute. It works in the folder's parent and names
// the folder by its random name alone, so that nothing in the path can read
// as a command.
void removeAfterExit(const std::wstring& folder)
{
    const std::wstring bare = folder.substr(0, folder.size() - 1);
    const size_t slash = bare.find_last_of(L'\\');
    const std::wstring parent = bare.substr(0, slash + 1);
    const std::wstring name = bare.substr(slash + 1);
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH || !isStagingName(name))
        return;
    const std::wstring systemFolder(system, n);
    const std::wstring cmd = systemFolder + L"\\cmd.exe";
    std::wstring files;
    for (const wchar_t* file : {kProgram, kLibrary, kMusic})
        files += L" \"" + name + L"\\" + file + L"\"";
    std::wstring commandLine = L"\"" + cmd + L"\" /d /q /c \"for /l %i in (1,1,30) do @(\"" + systemFolder +
                               L"\\PING.EXE\" -n 2 127.0.0.1 >nul & del /f /q" + files + L" 2>nul & rd \"" + name +
                               L"\" 2>nul & if not exist \"" + name + L"\\\" exit /b 0)\"";
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ProcessHandles process;
    CreateProcessW(cmd.c_str(), buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                   nullptr, parent.c_str(), &startup, &process.info);
}

void removeNow(const std::wstring& folder)
{
    for (const wchar_t* file : {kMusic, kLibrary, kProgram})
        DeleteFileW((folder + file).c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace

bool stageInstaller(const std::wstring& program, const std::wstring& medium, std::wstring& folder,
                    std::wstring& programCopy)
{
    std::wstring made;
    if (!makeFolder(processIsElevated(), made))
        return false;
    if (!copyNew(program, made + kProgram)) {
        removeNow(made);
        return false;
    }
    copyNew(medium + L"unrar.dll", made + kLibrary);
    copyNew(medium + L"MainMedia\\Back.ogg", made + kMusic);
    folder = made;
    programCopy = made + kProgram;
    return true;
}

void discard(const std::wstring& folder)
{
    if (!folder.empty())
        removeNow(folder);
}

bool openForInstaller(const std::wstring& medium)
{
    InstallerFolder& state = installer();
    const std::wstring own = moduleFolder();
    if (isOwnStagingFolder(own)) {
        state.path = own;
        state.holdsProgram = true;
    } else if (makeFolder(processIsElevated(), state.path)) {
        // Started some other way (from the medium itself, for instance):
        // the support files are staged here, the program runs where it is.
        copyNew(medium + L"unrar.dll", state.path + kLibrary);
        copyNew(medium + L"MainMedia\\Back.ogg", state.path + kMusic);
    } else {
        return false;
    }
    if (state.holdsProgram)
        state.program = openHeld(state.path + kProgram);
    state.library = openHeld(state.path + kLibrary);
    state.music = openHeld(state.path + kMusic);
    // The music is checked here, while it is held; the library when it is
    // loaded (loadVerifiedLibrary).
    if (state.music.valid() && !sameBytes(state.music.get(), medium + L"MainMedia\\Back.ogg"))
        state.music.close();
    return true;
}

const std::wstring& folder()
{
    return installer().path;
}

std::string ansiForm(const std::wstring& path)
{
    std::wstring form = path;
    for (int pass = 0; pass < 2; ++pass) {
        BOOL lossy = FALSE;
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, form.c_str(), -1, nullptr, 0, nullptr, &lossy);
        if (n > 0 && !lossy) {
            std::string text(static_cast<size_t>(n), '\0');
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, form.c_str(), -1, &text[0], n, nullptr, nullptr);
            text.resize(static_cast<size_t>(n - 1));
            return text;
        }
        wchar_t shortForm[MAX_PATH];
        const DWORD length = GetShortPathNameW(form.c_str(), shortForm, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            break;
        form.assign(shortForm, length);
    }
    return std::string();
}

std::string ansiPath(const wchar_t* name)
{
    const InstallerFolder& state = installer();
    if (state.path.empty())
        return std::string();
    // Music that failed its check is not offered at all.
    if (name == std::wstring(kMusic) && !state.music.valid())
        return std::string();
    return ansiForm(state.path + name);
}

void release()
{
    InstallerFolder& state = installer();
    if (state.path.empty())
        return;
    state.program.close();
    state.library.close();
    state.music.close();
    DeleteFileW((state.path + kMusic).c_str());
    DeleteFileW((state.path + kLibrary).c_str());
    if (state.holdsProgram)
        DeleteFileW((state.path + kProgram).c_str());
    if (!RemoveDirectoryW(state.path.c_str()))
        removeAfterExit(state.path);
    state.path.clear();
}

} // namespace staging
