// A whole, bounded file read through a handle the caller holds.
#pragma once

#include <windows.h>

#include <vector>

// The file's bytes from its start into `out`; false when it holds more than
// `limit` bytes or cannot be read in full.
inline bool readWholeFile(HANDLE file, DWORD limit, std::vector<char>& out)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart > static_cast<LONGLONG>(limit))
        return false;
    out.resize(static_cast<size_t>(size.QuadPart));
    LARGE_INTEGER start{};
    DWORD got = 0;
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
           (out.empty() ||
            (ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size()));
}
