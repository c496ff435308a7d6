// Special folders and shell shortcuts for the completion. UTF-16 paths.
#pragma once

#include <string>

// The current user's desktop folder (CSIDL 16) and program-menu folder
// (CSIDL 2); empty, after the system's error box, when the shell has none.
std::u16string desktopFolder();
std::u16string programsFolder();

// Creates every folder of `path`; true when the creation of the whole path
// succeeded.
bool createFolderPathW(const std::u16string& path);

// Saves the shell link "<folder>\<description>.lnk" with its target,
// description and working folder; `shortcutPath` receives the file's path
// either way. The result of the last shell call (negative on failure).
long createShortcut(const std::u16string& target, const std::u16string& description,
                    const std::u16string& workingDir, const std::u16string& folder, std::u16string& shortcutPath);
