// Conversions between the system's ANSI code page and UTF-16.
// On Windows these are the system's own; the host build uses a fixed
// Windows-1252 stand-in so that code built on them can be unit-tested there.
#pragma once

#include <cstddef>

namespace ansi {

// Converts `length` bytes to UTF-16. Writes at most `capacity` units, no
// terminator, and returns the number written (0 for empty input or failure).
size_t toWide(const char* bytes, size_t length, char16_t* out, size_t capacity);

// Converts `length` UTF-16 units. Units without a mapping become the system's
// default character. Writes at most `capacity` bytes, no terminator, and
// returns the number written, or 0 when the result does not fit.
size_t fromWide(const char16_t* units, size_t length, char* out, size_t capacity);

// Number of bytes `fromWide` produces for these units.
size_t measureFromWide(const char16_t* units, size_t length);

} // namespace ansi
