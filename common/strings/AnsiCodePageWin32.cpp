/*
 * Wraps the system conversions for CP_ACP, turning size_t counts into the API's int counts and any
 * failure or empty input into 0.
 */
#include "AnsiCodePage.h"

#include <windows.h>

#include <climits>

namespace ansi {

// A count above INT_MAX is cut to INT_MAX, so only that much of a larger input is converted.
static int clampInt(size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

size_t toWide(const char* bytes, size_t length, char16_t* out, size_t capacity)
{
    if (length == 0 || capacity == 0)
        return 0;
    int n = MultiByteToWideChar(CP_ACP, 0, bytes, clampInt(length),
                                reinterpret_cast<wchar_t*>(out), clampInt(capacity));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t fromWide(const char16_t* units, size_t length, char* out, size_t capacity)
{
    if (length == 0 || capacity == 0)
        return 0;
    int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(units),
                                clampInt(length), out, clampInt(capacity), nullptr, nullptr);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t measureFromWide(const char16_t* units, size_t length)
{
    if (length == 0)
        return 0;
    int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(units),
                                clampInt(length), nullptr, 0, nullptr, nullptr);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

} // namespace ansi
