// The single object of setup's flow: the window, the six screens, the
// installation settings, and the flags through which the user-interface and
// extraction threads talk to each other.
#pragma once

#include "InstallMenuScreen.h"
#include "InstallState.h"
#include "Layout.h"
#include "LicenseScreen.h"
#include "OptionsScreen.h"
#include "PlayScreen.h"
#include "ProgramStrings.h"
#include "ProgressScreen.h"
#include "QualityScreen.h"
#include "Screen.h"
#include "WindowRouter.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HeldMutex;
class Unpacking;
struct UnpackingDeleter {
    void operator()(Unpacking* unpacking) const;
};

class Application : public WindowActions {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up; false ends the program with exit code 1.
    bool init(void* instance);
    // The main loop; true when it ends.
    bool run();
    intptr_t windowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    void redraw() override;
    void renderFrame() override;
    void showScreen(Screen& screen);
    void showInstallMenu() { showScreen(installMenuScreen); }
    void showLicense() { showScreen(licenseScreen); }
    void showOptions() { showScreen(optionsScreen); }
    void registerScreen(Screen& screen);

    bool isInstalled();
    void startGame();
    void setDesktopIcon(bool on) { desktopIcon = on; }
    void quit();
    // The language step: the language's media folder and table, then the
    // screens, the title and the default folder.
    bool selectLanguage(int language);
    void setDefaultInstallDir();
    void browseForFolder();

    // Registry values of the product key; reads leave the field unchanged on
    // failure.
    bool readMediaDir();
    void writeMediaDir();
    bool readExeCDPath();
    void writeExeCDPath();
    void writeVersionString(const std::string& text);
    bool userKeyExists(const char* path);

    // The window's title and the caption of the system boxes (windowTitle()).
    void setWindowTitle(const std::u16string& title);
    // The window's title alone, from any thread: from another thread it is
    // handed to the window's thread, which sets it.
    void showTitle(const std::u16string& title);

    // The installation start: the folder, space and medium checks, the
    // main executable, the library, then the unpacking on its own thread.
    void startInstall();
    // The progress screen's cancel: asks, then tells the unpacking.
    void confirmCancel();
    // Appends the short form of `path` to installedFiles when `record` is set.
    void recordFile(const std::u16string& path, bool record);
    // A close, or the end of the Windows session, before the completion has
    // begun counts as a confirmed cancel: the unpacking stops and what it
    // recorded is removed, waiting at most `milliseconds` for the thread.
    void abandonInstall(unsigned long milliseconds);
    // The completion. After a cancel it returns to the main menu; otherwise
    // it ends the process.
    void finishInstall();
    // The quality screen's continue: the settings package, then the completion.
    void continueInstall(const std::string& settingsPackage);
    void writeRegistration();

    // installDir, installedFiles and the flags the unpacking shares.
    InstallState install;
    std::string exeCDPath;
    std::string setupFolder;
    // The single-instance mutex, let go of before the relaunch.
    HeldMutex* instanceLock = nullptr;
    std::atomic<bool> additionalInstallMode{false};
    std::atomic<bool> sessionEnding{false};
    std::atomic<bool> windowActiveFlag{true};
    bool desktopIcon = true;

    LicenseScreen licenseScreen;
    OptionsScreen optionsScreen;
    PlayScreen playScreen;
    ProgressScreen progressScreen;
    QualityScreen qualityScreen;
    InstallMenuScreen installMenuScreen;

    std::vector<Screen*> screens;
    Screen* currentScreen = nullptr;
    void* window = nullptr;
    void* instance = nullptr;
    Bounds workArea;
    Rect contentRect;

private:
    // WindowActions
    void postQuit() override;
    void setWindowActive(bool active) override { windowActiveFlag = active; }
    bool windowActive() const override { return windowActiveFlag; }
    void setSessionEnding() override { sessionEnding = true; }
    void endSession() override { abandonInstall(kSessionEndWait); }
    void setKeyHeld(bool held) override;
    void paintBands() override;
    bool hasCurrentScreen() const override { return currentScreen != nullptr; }
    void mouse(int event, int32_t x, int32_t y) override;
    void key(uint32_t code) override;

    void attachAndPlaceContent();
    void updatePass();
    bool loadStoredLanguageTable();

    bool loadUnpacker();
    void applyPendingTitle();

    // Windows ends the process soon after the session's end is announced.
    static constexpr unsigned long kSessionEndWait = 4000;

    // Serialises rendering and screen switches between the user-interface and
    // extraction threads.
    std::recursive_mutex drawLock_;
    std::unique_ptr<Unpacking, UnpackingDeleter> unpacking_;
    unsigned long uiThread_ = 0;
    std::mutex titleLock_;
    std::u16string pendingTitle_;
    std::u16string shownTitle_;
};

Application& app();
// The screens' flow, bound to the Application.
class Flow;
Flow& applicationFlow();
