// Folders and files of the installation: the program-files folder, folder
// paths, free space, existence tests and the folder browser. ANSI paths.
#pragma once

#include <cstdint>
#include <string>

// The program-files folder from the registry; when the value cannot be read,
// the shell's program-files folder, else "C:\Program Files".
std::string programFilesFolder();

// Creates every missing folder of `path`; true when the last creation
// succeeded. Moves the current directory to the deepest existing part.
bool createFolderPath(const char* path);
// The shallowest folder of `path` that does not exist yet, which a
// createFolderPath(path) would create first; empty when the whole path
// exists.
std::string firstMissingFolder(const std::string& path);
// Free bytes available to the caller on the drive of `folder`; 0 on failure.
uint64_t freeSpace(const std::string& folder);
// True when a file or folder matches `path` (a file search).
bool fileExists(const std::string& path);

// The system's folder browser, owned by `owner`, titled `title`. True with
// the chosen folder's path when the user chose a file-system folder.
bool browseForFolder(void* owner, const std::u16string& title, std::string& chosen);
