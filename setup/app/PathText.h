// Path text helpers on ANSI paths.
#pragma once

#include <string>

// Removes doubled separators: scanning from the second character, where a
// character and the one before it are both '\' or both '/', the earlier one
// goes and the scan continues two positions further on. One doubled
// separator becomes one; a run of three leaves two. The two backslashes
// that begin a network path (\\server\share) stay.
std::string normalizePath(const std::string& path);

// Drive and directory of a full path, with the trailing separator
// ("C:\dir\" for "C:\dir\file.exe"); empty when the path has no folder part.
std::string folderOf(const std::string& path);
