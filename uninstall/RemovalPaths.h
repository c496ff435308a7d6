// Path texts of the removal: where a listed entry lies, and which folders
// above it are tried once it is gone.
#pragma once

#include <string>
#include <vector>

namespace removal_paths {

// An entry longer than three characters with ":" as its second character is
// a full path; any other entry lies below the installation folder.
bool isAbsoluteEntry(const std::u16string& entry);

// The full path of an entry (installation folder, "\", entry).
std::u16string entryPath(const std::u16string& installDir, const std::u16string& entry);

// The folders above `path`, nearest first, up to but without the root of its
// drive or share: "C:\a\b\c.txt" gives "C:\a\b", "C:\a".
std::vector<std::u16string> foldersAbove(const std::u16string& path);

// True when the path has a "." or ".." component, so that the folders of
// foldersAbove need not hold one another.
bool hasDotComponent(const std::u16string& path);

// True when the text can name a folder: not empty, and without control
// characters and the characters no file name holds ("*?<>|).
bool isUsableFolderText(const std::u16string& text);

// The text before the last "\" (or "/"); empty when there is none.
std::u16string folderOf(const std::u16string& path);

} // namespace removal_paths
