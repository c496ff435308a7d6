// The batch file that removes the uninstaller once it has ended. It lives in
// a private folder of its own; it tries to delete the program file until
// that is no longer in use, removes the program's folder and the
// installation folder if they are empty, and finally deletes itself and its
// private folder. Every wait is bounded: about a minute for the program
// file, about ten seconds for the folders.
#pragma once

#include <string>

struct SelfRemovalPaths {
    std::u16string uninstaller;       // full path of the running program
    std::u16string uninstallerFolder; // its folder
    std::u16string installDir;
    std::u16string script;            // the batch file itself, in privateFolder
    std::u16string privateFolder;     // the folder that holds only the script
    std::u16string commandProcessor;  // full path of cmd.exe
    std::u16string ping;              // full path of ping.exe, the pause
};

// The batch text, lines ending with CR LF. A path that cannot be passed
// safely (see batchArgument) leaves out the lines that would use it. No
// command is looked up through the search path or the current folder:
// everything but the interpreter's own commands is named by its full path.
std::u16string selfRemovalScript(const SelfRemovalPaths& paths);

// A path as one literal argument of a batch command: in double quotes, with
// every "%" doubled. Inside the quotes "&", "(", ")", "^" and blanks are
// plain characters. False for an empty path and for one holding a quote, a
// control character or a wildcard, which no file name holds and which would
// change what the command does.
bool batchArgument(const std::u16string& path, std::u16string& argument);
