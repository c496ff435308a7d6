// Version tests that choose between the Unicode and the ANSI shell calls.
#pragma once

#include <string>

bool isWindowsNT();
bool isWindows2000OrLater();

// ANSI text (system code page) to UTF-16, at most 4096 units.
std::wstring toWide(const std::string& text);
