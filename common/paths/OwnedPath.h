// The path rules of every removal: which texts name one local file or
// folder plainly, and whether a path lies below a folder. Platform-free; the
// Windows side applies them to the final paths the system reports.
#pragma once

#include <string>

namespace owned_path {

// A full local path that names one thing without a trick: a drive letter,
// ":\", then names separated by "\" or "/", with at most one separator at
// the end. Refused: relative, rooted ("\x") and drive-relative ("C:x")
// forms, UNC ("\\server\share") and device ("\\?\", "\\.\") forms, empty
// names (doubled separators), any ":" after the drive's (stream names), the
// characters no file name holds (control characters, "*?\"<>|"), and names
// that end in a dot or a blank, which the system trims, so that "..", ". ."
// and "x." never stand for what they seem to.
bool isPlainFullPath(const std::u16string& path);

// True when `path` lies strictly below `root`, name by name; a separator at
// the end of either does not count. Letters compare without regard to ASCII
// case; other characters must match exactly, which holds for final paths of
// one volume, since the file system reports each stored name one way.
bool liesBelow(const std::u16string& path, const std::u16string& root);

// True when the same folder or file: liesBelow's comparison, both ways.
bool samePath(const std::u16string& a, const std::u16string& b);

// True for a shortcut file's name: the extension ".lnk" or ".url".
bool isShortcutFile(const std::u16string& path);

// The "C:\..." form of a final path the system reported as "\\?\C:\...";
// empty for any other form (a share, a volume without a letter), which the
// removal never works on.
std::u16string driveFormOf(const std::u16string& finalPath);

} // namespace owned_path
