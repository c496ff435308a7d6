/*
 * Starts a box program with a given command line, waits without limit, and returns its exit code,
 * or -1 when it cannot be started or read.
 */
#include "BoxProgramWin32.h"

#include "WideText.h"
#include "WinHandles.h"

#include <vector>

long long runBoxProgram(const std::wstring& program, const std::u16string& commandLine)
{
    // CreateProcessW may write into its command line, so it gets a writable zero-terminated copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ProcessHandles process;
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process.info))
        return -1;
    WaitForSingleObject(process.info.hProcess, INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process.info.hProcess, &code))
        return -1;
    return code;
}
