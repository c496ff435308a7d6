// Starting other programs. The command line is the path in double quotes, a
// blank and the arguments. A relative path is taken from the current
// directory, never from the folder setup itself runs from.
#pragma once

#include <string>

// With `wait`, keeps the calling thread's window alive (messages, frames)
// until the program ends. False when the program cannot be started.
bool runProgram(const std::string& path, const std::string& arguments, bool wait);

// As runProgram with wait; `exitCode` receives the program's exit code, or
// stays untouched when it cannot be read.
bool runProgramForExitCode(const std::string& path, const std::string& arguments, unsigned long& exitCode);
