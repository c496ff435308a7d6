/*
 * Backs the free functions of namespace flow with one shared recorder: each action appends its
 * name to the calls of the static object that flowRecorder returns, and the two setters also store
 * their value there for the matching getters to return.
 */
#include "FlowRecorder.h"

#include "Flow.h"

FlowRecorder& flowRecorder()
{
    // Created on first use and kept for the whole test program, so calls pile up across tests
    // unless cleared.
    static FlowRecorder recorder;
    return recorder;
}

namespace flow {

static void record(const std::string& call) { flowRecorder().calls.push_back(call); }

void showInstallMenu() { record("showInstallMenu"); }
void showLicense() { record("showLicense"); }
void showOptions() { record("showOptions"); }
void startInstall() { record("startInstall"); }
void browseForFolder() { record("browseForFolder"); }
void setDesktopIcon(bool on)
{
    flowRecorder().desktopIcon = on;
    record(on ? "setDesktopIcon(1)" : "setDesktopIcon(0)");
}
bool desktopIcon() { return flowRecorder().desktopIcon; }
const std::string& installDir() { return flowRecorder().installDir; }
void setInstallDir(const std::string& folder)
{
    flowRecorder().installDir = folder;
    record("setInstallDir(" + folder + ")");
}
void openReadme() { record("openReadme"); }
void openManual() { record("openManual"); }
void startGame() { record("startGame"); }
void startUninstaller() { record("startUninstaller"); }
void quit() { record("quit"); }

} // namespace flow
