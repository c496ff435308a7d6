#include "ProgramRunner.h"

#include "Elevation.h"
#include "WinHandles.h"
#include "WindowsVersion.h"

#include <windows.h>

#include <atomic>
#include <vector>

namespace {

// ERROR_ELEVATION_REQUIRED, which mingw's headers lack.
constexpr DWORD kElevationRequired = 740;

std::atomic<void (*)()> g_keepAliveFrame{nullptr};
std::atomic<bool> g_quitKept{false};
std::atomic<WPARAM> g_quitCode{0};

// The program's full path. A relative name is taken from the current
// directory (the medium), once and explicitly: CreateProcess left to search
// for it would look in setup's own folder first, and then along the PATH.
// Empty when that names no file.
std::string resolvedProgram(const std::string& path)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    DWORD attributes = GetFileAttributesA(full);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::string();
    return std::string(full, n);
}

std::wstring currentDirectoryW()
{
    wchar_t buffer[MAX_PATH];
    DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

// Starts the program by its full path (lpApplicationName), never by a name
// the system would search for. A program that asks for an administrator
// (the uninstaller, started from a menu at the user's level) goes through
// the system's consent prompt instead. `process` receives the new process.
bool start(const std::string& path, const std::string& arguments, KernelHandle& process)
{
    const std::string program = resolvedProgram(path);
    if (program.empty())
        return false;
    std::string commandLine = "\"" + program + "\" " + arguments;
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    ProcessHandles started;
    if (CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &started.info)) {
        process = KernelHandle(started.info.hProcess);
        started.info.hProcess = nullptr;
        return true;
    }
    if (GetLastError() != kElevationRequired)
        return false;
    void* elevated = nullptr;
    if (!startElevatedProcess(toWide(program), toWide(arguments), currentDirectoryW(), &elevated))
        return false;
    process = KernelHandle(static_cast<HANDLE>(elevated));
    return true;
}

// Takes one waiting message and handles it; a quit is kept instead. False
// when no message was waiting.
bool handleOneMessage()
{
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (message.message == WM_QUIT) {
        g_quitCode = message.wParam;
        g_quitKept = true;
        return true;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

void waitKeepingWindowAlive(HANDLE process, unsigned long* exitCode)
{
    DWORD code = 0;
    if (GetExitCodeProcess(process, &code)) {
        do {
            Sleep(100);
            if (g_quitKept)
                continue; // the window is going: nothing more to handle or draw
            if (!handleOneMessage())
                if (void (*frame)() = g_keepAliveFrame)
                    frame();
        } while (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE);
        if (exitCode != nullptr && code != STILL_ACTIVE)
            *exitCode = code;
    }
    while (!g_quitKept && handleOneMessage()) {
    }
    if (g_quitKept)
        PostQuitMessage(static_cast<int>(g_quitCode.load()));
}

bool waitedRun(const std::string& path, const std::string& arguments, unsigned long* exitCode)
{
    if (quitPending())
        return false;
    KernelHandle process;
    if (!start(path, arguments, process))
        return false;
    waitKeepingWindowAlive(process.get(), exitCode);
    return true;
}

} // namespace

bool runProgram(const std::string& path, const std::string& arguments, bool wait)
{
    if (wait)
        return waitedRun(path, arguments, nullptr);
    KernelHandle process;
    return start(path, arguments, process);
}

bool runProgramForExitCode(const std::string& path, const std::string& arguments, unsigned long& exitCode)
{
    return waitedRun(path, arguments, &exitCode);
}

void setKeepAliveFrame(void (*frame)())
{
    g_keepAliveFrame = frame;
}

bool quitPending()
{
    if (g_quitKept)
        return true;
    MSG message;
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}
