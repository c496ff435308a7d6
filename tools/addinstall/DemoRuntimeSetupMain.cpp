// DemoRuntimeSetup.exe: the demo medium's additional installer, standing in
// for a runtime the game needs. setup starts it with no arguments and waits
// for it to end.
//
// It records its start in the marker log (InstallerStartWin32.h), shows the
// window "Ventralis Runtime Setup" with a bar that fills in about a second
// (Enter, Escape or closing the window end that early) and ends.
//
// Restart: started with the word /restart, or under a file name that ends
// in "Restart" (the medium carries the same program a second time as
// DemoRuntimeSetupRestart.exe, since setup passes no arguments), it then
// asks Windows to restart, as a runtime installer may, and waits for the
// session to end with its window still open, so that the end reaches it
// like every other program.
//
// Exit codes:
//   0  done; after a restart request the session's end ends the program
//      (Windows, and Wine too, end it with 0)
//   1  the start could not be recorded (no restart is asked for then)
//   2  the restart could not be requested
//   3  the restart was requested but the session went on, or did not end
//      within 30 seconds
#include "DllSearchWin32.h"
#include "InstallerCommand.h"
#include "InstallerStartWin32.h"
#include "InstallerWindowWin32.h"
#include "SessionRestartWin32.h"

namespace {

constexpr DWORD kWorkMilliseconds = 1000;
constexpr DWORD kSessionEndMilliseconds = 30000;

} // namespace

int main()
{
    restrictDllSearchToSystem32();
    const InstallerStart start = thisStart();
    const bool recorded = recordStart(start);

    InstallerWindow window(L"Ventralis Runtime Setup", L"Installing the Ventralis runtime components...");
    window.showProgress(kWorkMilliseconds);
    if (!recorded)
        return 1;
    if (!asksForRestart(start.fileName, start.arguments))
        return 0;

    window.setText(L"Windows restarts now to finish installing the Ventralis runtime.");
    if (!requestRestart())
        return 2;
    return window.waitForSessionEnd(kSessionEndMilliseconds) == InstallerWindow::SessionEnd::Ended ? 0 : 3;
}
