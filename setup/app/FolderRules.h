// The shapes a folder name must have when it comes from a place that a
// standard user can write (the registry, the options screen), before the
// elevated installer acts on it. Platform-free.
#pragma once

#include <string>

// A bare folder name: not empty, no separator, colon, wildcard or control
// character, not "." or "..", and no trailing dot or blank (Windows trims
// those into another name).
bool isBareFolderName(const std::string& name);

// An absolute local folder below a drive's root, "X:\name...": no UNC, "\\?\"
// or device form, no relative or drive-relative form, no further colon (a
// stream), no wildcard or control character, and no component that is "."
// or ".." or ends in a dot or blank. Doubled separators are allowed; a drive
// root alone is not.
bool isLocalFolderPath(const std::wstring& path);

// The form in which two folder names are compared: '/' as '\', a run of
// separators as one, no trailing separator, ASCII letters upper-cased. The
// caller upper-cases other letters first with the system's case table.
std::wstring comparableFolder(const std::wstring& path);

// True when `folder` is `root` or lies below it, both in comparable form.
bool isSameOrBelow(const std::wstring& folder, const std::wstring& root);
