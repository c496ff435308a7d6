// Records what the screens ask of the flow.
#pragma once

#include "Flow.h"

#include <string>
#include <vector>

// A Flow that only records: each action appends its name to calls in the order made, and setters
// also store the value that their getter returns, so tests compare calls with an expected list.
class FlowRecorder : public Flow {
public:
    // Setters add their argument to the name, as in "setDesktopIcon(1)"; setWindowTitle adds
    // nothing.
    std::vector<std::string> calls;
    std::string folder;
    // Returned by desktopIcon until setDesktopIcon changes it.
    bool icon = true;

    void showInstallMenu() override { calls.push_back("showInstallMenu"); }
    void showLicense() override { calls.push_back("showLicense"); }
    void showOptions() override { calls.push_back("showOptions"); }
    void startInstall() override { calls.push_back("startInstall"); }
    void browseForFolder() override { calls.push_back("browseForFolder"); }
    void setDesktopIcon(bool on) override
    {
        icon = on;
        calls.push_back(on ? "setDesktopIcon(1)" : "setDesktopIcon(0)");
    }
    bool desktopIcon() const override { return icon; }
    const std::string& installDir() const override { return folder; }
    void setInstallDir(const std::string& text) override
    {
        folder = text;
        calls.push_back("setInstallDir(" + text + ")");
    }
    void openReadme() override { calls.push_back("openReadme"); }
    void openManual() override { calls.push_back("openManual"); }
    void startGame() override { calls.push_back("startGame"); }
    void startUninstaller() override { calls.push_back("startUninstaller"); }
    void quit() override { calls.push_back("quit"); }
    void confirmCancel() override { calls.push_back("confirmCancel"); }
    void continueInstall(const std::string& package) override { calls.push_back("continueInstall(" + package + ")"); }
    // Returned by unpackFailed; tests set it directly.
    bool unpackFailed() const override { return failed; }
    void setWindowTitle(const std::u16string& text) override { title = text; }

    bool failed = false;
    // Only the last title is kept; TitleRecorder guards its writes with a mutex.
    std::u16string title;
};
