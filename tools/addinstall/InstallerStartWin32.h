// This start of a demo installer, and its record in the marker log that
// tests read.
//
// The log is kfr-installers.log in the folder that the environment variable
// KFR_INSTALLER_LOG_DIR names, or else in the user's temporary folder
// (GetTempPath; C:\users\<user>\Temp under Wine): never next to the
// program, since the medium may be read-only. Every start appends one line,
// markerLine(file name, arguments), in UTF-8, ended by CR LF.
#pragma once

#include <string>

struct InstallerStart {
    std::wstring fileName;  // of the program's own file, e.g. DemoRuntimeSetup.exe
    std::wstring arguments; // argumentsOf(GetCommandLineW())
};

InstallerStart thisStart();

// The marker log's full path; empty when no folder can be found.
std::wstring markerLogPath();

// Appends the start's line; false when the log cannot be opened or written.
bool recordStart(const InstallerStart& start);
