// The batch file that removes the uninstaller once it has ended: it retries
// deleting the program file until that is no longer in use, removes the
// program's folder and the installation folder if they are empty, retrying
// a bounded number of times while either is still there (a process that has
// just ended can hold its folder for a moment), and deletes itself.
#pragma once

#include <string>

struct SelfRemovalPaths {
    std::u16string uninstaller;       // full path of the running program
    std::u16string uninstallerFolder; // its folder
    std::u16string installDir;
    std::u16string script;            // the batch file itself
};

// The batch text, lines ending with CR LF. A path that cannot be passed
// safely (see batchArgument) leaves out the lines that would use it.
std::u16string selfRemovalScript(const SelfRemovalPaths& paths);

// A path as one literal argument of a batch command: in double quotes, with
// every "%" doubled. Inside the quotes "&", "(", ")", "^" and blanks are
// plain characters. False for an empty path and for one holding a quote, a
// control character or a wildcard, which no file name holds and which would
// change what the command does.
bool batchArgument(const std::u16string& path, std::u16string& argument);
