/*
 * Turns on the shutdown privilege for this process's token, then asks Windows to reboot and gives
 * a planned application installation as the reason. The privilege step must come first, because
 * the reboot request is refused without it.
 */
#include "SessionRestartWin32.h"

#include "WinHandles.h"

#include <windows.h>

namespace {

bool enableShutdownPrivilege()
{
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.receive()))
        return false;
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled = false;
    if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &wanted.Privileges[0].Luid)) {
        // AdjustTokenPrivileges also succeeds when it could not assign the
        // privilege; only ERROR_SUCCESS afterwards means it is enabled.
        SetLastError(ERROR_SUCCESS);
        enabled = AdjustTokenPrivileges(token.get(), FALSE, &wanted, 0, nullptr, nullptr) &&
                  GetLastError() == ERROR_SUCCESS;
    }
    // Closing the token handle can overwrite the last error, so the error is saved first and
    // restored afterwards. The caller then sees the error from the lookup or the adjustment.
    const DWORD error = GetLastError();
    token.close();
    SetLastError(error);
    return enabled;
}

} // namespace

bool requestRestart()
{
    if (!enableShutdownPrivilege())
        return false;
    return ExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_INSTALLATION |
                                         SHTDN_REASON_FLAG_PLANNED) != 0;
}
