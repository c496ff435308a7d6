/*
 * Answers the version tests from GetVersionExA's platform and major version, and converts ANSI
 * text to UTF-16 through a fixed stack buffer.
 */
#include "WindowsVersion.h"

#include <windows.h>

bool isWindowsNT()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool isWindows2000OrLater()
{
    OSVERSIONINFOEXA info{};
    info.dwOSVersionInfoSize = sizeof info;
    // The extended structure's size is passed. Major version 5 is Windows 2000, so every later NT
    // release passes too.
    return GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)) && info.dwPlatformId == VER_PLATFORM_WIN32_NT &&
           info.dwMajorVersion >= 5;
}

std::wstring toWide(const std::string& text)
{
    constexpr int kMaxUnits = 4096;
    wchar_t buffer[kMaxUnits + 1] = {};
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), buffer, kMaxUnits);
    // The first call fails when the whole text needs more than 4096 units. Empty input also gives
    // 0 and is not retried.
    if (n <= 0 && !text.empty()) {
        // Too long: convert what fits.
        n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size() < kMaxUnits ? text.size() : kMaxUnits),
                                buffer, kMaxUnits);
    }
    // Only the n converted units are kept, and a failed conversion yields an empty string.
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}
