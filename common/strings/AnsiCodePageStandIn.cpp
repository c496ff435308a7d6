// Host stand-in for the ANSI code page: Windows-1252, converted the way
// Windows converts it (the five unassigned bytes map to the C1 controls of the
// same number; unmappable units become '?', without best-fit substitutes).
#include "AnsiCodePage.h"

#include <cstdint>

namespace ansi {

static const char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static char16_t byteToUnit(unsigned char b)
{
    return b >= 0x80 && b < 0xA0 ? kHighHalf[b - 0x80] : static_cast<char16_t>(b);
}

static char unitToByte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHighHalf[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

size_t toWide(const char* bytes, size_t length, char16_t* out, size_t capacity)
{
    size_t n = length < capacity ? length : capacity;
    for (size_t i = 0; i < n; ++i)
        out[i] = byteToUnit(static_cast<unsigned char>(bytes[i]));
    return n;
}

// Like Windows for single-byte code pages, each half of a surrogate pair
// becomes a default character of its own.
static size_t convert(const char16_t* units, size_t length, char* out, size_t capacity)
{
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        char b = unitToByte(units[i]);
        if (out) {
            if (written == capacity)
                return 0;
            out[written] = b;
        }
        ++written;
    }
    return written;
}

size_t fromWide(const char16_t* units, size_t length, char* out, size_t capacity)
{
    if (capacity == 0)
        return 0;
    return convert(units, length, out, capacity);
}

size_t measureFromWide(const char16_t* units, size_t length)
{
    return convert(units, length, nullptr, 0);
}

} // namespace ansi
