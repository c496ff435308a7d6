/*
 * Enables the shutdown privilege on the process token, requests a reboot, and then restores the
 * token's earlier privilege state.
 */
#include "Restart.h"

#include "WinHandles.h"

#include <windows.h>

bool restartWindows()
{
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.receive()))
        return false;
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &wanted.Privileges[0].Luid)) {
        // The error is saved before the token is closed, so the caller's GetLastError still
        // reports the failed call.
        DWORD error = GetLastError();
        token.close();
        SetLastError(error);
        return false;
    }
    TOKEN_PRIVILEGES previous{};
    DWORD previousSize = sizeof previous;
    if (!AdjustTokenPrivileges(token.get(), FALSE, &wanted, sizeof previous, &previous, &previousSize)) {
        DWORD error = GetLastError();
        token.close();
        SetLastError(error);
        return false;
    }
    ExitWindowsEx(EWX_REBOOT, 0);
    // The reboot request's error is kept across the restore, so the caller sees it rather than the
    // restore's.
    DWORD error = GetLastError();
    AdjustTokenPrivileges(token.get(), FALSE, &previous, 0, nullptr, nullptr);
    token.close();
    SetLastError(error);
    return true;
}
