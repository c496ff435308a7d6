// Folders and files of the installation: the default folder, folder paths,
// free space and existence tests. ANSI paths throughout.
#pragma once

#include <cstdint>
#include <string>

// installDir := the program-files folder, a backslash and PATH_GAME_DIR.
void setDefaultInstallDir();
// The program-files folder from the registry; when the value cannot be read,
// the shell's program-files folder, else "C:\Program Files".
std::string programFilesFolder();

// Creates every missing folder of `path`; true when the last creation
// succeeded. Moves the current directory to the deepest existing part.
bool createFolderPath(const char* path);
// Free bytes available to the caller on the drive of installDir; 0 on failure.
uint64_t freeSpace();
// True when a file or folder matches `path` (a file search).
bool fileExists(const std::string& path);

// The system's folder browser, owned by the window; a chosen drive folder
// becomes the parent of the installation folder. Refreshes the options
// screen's field either way.
void browseForFolder();
