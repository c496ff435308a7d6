// What the screens' controls ask of the installer's flow. The program binds
// its application with setFlow before any screen acts; tests bind a recorder.
#pragma once

#include <string>

class Flow {
public:
    virtual ~Flow() = default;

    virtual void showInstallMenu() = 0;
    virtual void showLicense() = 0;
    virtual void showOptions() = 0;
    virtual void startInstall() = 0;
    virtual void browseForFolder() = 0;
    virtual void setDesktopIcon(bool on) = 0;
    virtual bool desktopIcon() const = 0;
    virtual const std::string& installDir() const = 0;
    virtual void setInstallDir(const std::string& folder) = 0;
    virtual void openReadme() = 0;
    virtual void openManual() = 0;
    virtual void startGame() = 0;
    virtual void startUninstaller() = 0;
    virtual void quit() = 0;

    // The progress screen's cancel button: asks, and tells the unpacking.
    virtual void confirmCancel() = 0;
    // The quality screen's continue button with the chosen settings package
    // ("settingsLow.pak" or "settingsHigh.pak").
    virtual void continueInstall(const std::string& settingsPackage) = 0;
    // True once the unpacking has failed (a package that cannot be opened,
    // an entry that fails): the progress title then stays the product name.
    virtual bool unpackFailed() const = 0;
    // Sets the window title; callable from any thread.
    virtual void setWindowTitle(const std::u16string& title) = 0;
};

void setFlow(Flow* flow);
// The bound flow; asking before one is bound is a bug of the caller.
Flow& flow();
