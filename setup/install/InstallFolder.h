// Where the game goes: the installation folder below a parent folder.
// Platform-free; ANSI paths.
#pragma once

#include <string>

// The default installation folder: the program-files folder, a backslash
// and the game's folder name.
std::string defaultInstallFolder(const std::string& programFiles, const std::string& gameDir);

// The installation folder for a folder chosen in the folder browser: the game's
// folder name below it. Only a drive path ("X:\...") is taken; false for any
// other choice (a network path, a bare drive letter), and `out` is unchanged.
bool chosenInstallFolder(const std::string& chosen, const std::string& gameDir, std::string& out);
