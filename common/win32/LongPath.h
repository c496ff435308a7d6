// Paths for the wide file calls that stay reachable beyond MAX_PATH.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// `path` itself when it is short or already extended; otherwise its full
// form with the "\\?\" (or "\\?\UNC\") prefix that lifts the length limit.
inline std::wstring extendedPath(const std::wstring& path)
{
    constexpr size_t kPlainPathLimit = MAX_PATH - 12; // room for an 8.3 name below a folder
    if (path.size() < kPlainPathLimit || path.compare(0, 4, L"\\\\?\\") == 0)
        return path;
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::vector<wchar_t> full(needed + 1);
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return path;
    std::wstring absolute(full.data(), length);
    if (absolute.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + absolute.substr(2);
    return L"\\\\?\\" + absolute;
}
