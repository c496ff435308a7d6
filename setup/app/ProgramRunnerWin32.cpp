#include "ProgramRunner.h"

#include "WinHandles.h"

#include <windows.h>

#include <atomic>
#include <vector>

namespace {

std::atomic<void (*)()> g_keepAliveFrame{nullptr};
std::atomic<bool> g_quitKept{false};
std::atomic<WPARAM> g_quitCode{0};

// CreateProcess with a relative program name would look in the folder of
// setup's own (temporary) copy first; the program is meant to come from the
// current directory, the medium.
std::string absoluteProgramPath(const std::string& path)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? std::string(full) : path;
}

bool start(const std::string& path, const std::string& arguments, ProcessHandles& process)
{
    std::string commandLine = "\"" + absoluteProgramPath(path) + "\" " + arguments;
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    return CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process.info) != 0;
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
    ProcessHandles process;
    if (!start(path, arguments, process))
        return false;
    waitKeepingWindowAlive(process.info.hProcess, exitCode);
    return true;
}

} // namespace

bool runProgram(const std::string& path, const std::string& arguments, bool wait)
{
    if (wait)
        return waitedRun(path, arguments, nullptr);
    ProcessHandles process;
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
