#include "ProgramRunner.h"

#include "Application.h"

#include <windows.h>

#include <vector>

namespace {

class ProcessHandles {
public:
    ProcessHandles() = default;
    ~ProcessHandles()
    {
        if (info.hThread != nullptr)
            CloseHandle(info.hThread);
        if (info.hProcess != nullptr)
            CloseHandle(info.hProcess);
    }
    ProcessHandles(const ProcessHandles&) = delete;
    ProcessHandles& operator=(const ProcessHandles&) = delete;

    PROCESS_INFORMATION info{};
};

// CreateProcess with a relative program name would look in the folder of
// setup's own (temporary) copy first; the program is meant to come from the
// current directory, the medium.
std::string absoluteProgramPath(const std::string& path)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? std::string(full) : path;
}

void drainMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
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

void waitKeepingWindowAlive(HANDLE process, unsigned long* exitCode)
{
    DWORD code = 0;
    if (GetExitCodeProcess(process, &code)) {
        do {
            Sleep(100);
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            } else {
                app().renderFrame();
            }
        } while (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE);
        if (exitCode != nullptr && code != STILL_ACTIVE)
            *exitCode = code;
    }
    drainMessages();
}

} // namespace

bool runProgram(const std::string& path, const std::string& arguments, bool wait)
{
    ProcessHandles process;
    if (!start(path, arguments, process))
        return false;
    if (wait)
        waitKeepingWindowAlive(process.info.hProcess, nullptr);
    return true;
}

bool runProgramForExitCode(const std::string& path, const std::string& arguments, unsigned long& exitCode)
{
    ProcessHandles process;
    if (!start(path, arguments, process))
        return false;
    waitKeepingWindowAlive(process.info.hProcess, &exitCode);
    return true;
}
