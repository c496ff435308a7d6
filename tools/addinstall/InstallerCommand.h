// What a demo installer takes from its start: the argument text after the
// program name, whether it is to ask Windows for a restart, and the line it
// records. Platform-free, so that the rules are tested on the host.
#pragma once

#include <string>

// The command line without the program name and the blanks after it, split
// off as Windows does: a program name that begins with a double quote runs
// to the next double quote (or to the end), any other to the first blank or
// tab. The rest is kept as it stands, trailing blanks included.
std::wstring argumentsOf(const std::wstring& commandLine);

// The last part of a path, after its last backslash, slash or colon.
std::wstring fileNameOf(const std::wstring& path);

// True when one blank-separated word of the arguments is /restart, or the
// file name without its extension ends in "Restart" (letter case ignored in
// both): setup starts additional installers with no arguments, so a copy
// named, say, DemoRuntimeSetupRestart.exe is how a medium asks for it.
bool asksForRestart(const std::wstring& fileName, const std::wstring& arguments);

// The record of one start: the file name, a blank, the arguments (the blank
// stays when there are none, so that the line always splits at its first
// blank).
std::wstring markerLine(const std::wstring& fileName, const std::wstring& arguments);
