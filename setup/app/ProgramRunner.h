// Starting other programs. The program is started by its full path, never
// by a name the system searches for: a relative path is resolved against the
// current directory once, and a path that names no file is refused. The
// command line is that full path in double quotes, a blank and the
// arguments. A program that requires an administrator is started through
// the system's consent prompt.
#pragma once

#include <string>

// With `wait`, keeps the calling thread's window alive until the program
// ends: every 100 ms it handles one message, or draws a keep-alive frame
// when none is waiting. A quit message that arrives meanwhile is kept: the
// wait stops handling messages, goes on until the program has ended and
// posts the quit again for the main loop. While a quit is pending no program
// is started to be waited for. False when the program cannot be started.
bool runProgram(const std::string& path, const std::string& arguments, bool wait);

// As runProgram with wait; `exitCode` receives the program's exit code, or
// stays untouched when it cannot be read.
bool runProgramForExitCode(const std::string& path, const std::string& arguments, unsigned long& exitCode);

// What a wait draws between messages; none until the application sets it.
void setKeepAliveFrame(void (*frame)());

// True once a wait has kept a quit message for the main loop.
bool quitPending();
