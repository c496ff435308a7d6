// install.log: the paths an installation put on the disk, one per line, in
// the system's ANSI code page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace install_log {

// Longest entry; a longer line is taken as several entries of this length.
constexpr size_t kMaxEntryBytes = 259;

// The entries in file order. A line feed ends a line and the last line needs
// none; carriage returns before it are dropped, and so is anything after a
// zero byte. Empty lines name nothing and are left out.
std::vector<std::string> parse(const char* data, size_t size);

} // namespace install_log
