// Showing a box through the outside program MsgBox.exe and waiting for it.
#pragma once

#include <string>

// Starts `program` (a full path) with `commandLine` and waits until it ends.
// The exit code, or -1 when the program could not be started.
long long runBoxProgram(const std::wstring& program, const std::u16string& commandLine);
