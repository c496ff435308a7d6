// The single object of setup's flow: the window, the six screens, the
// installation settings, and the flags through which the user-interface and
// extraction threads talk to each other.
#pragma once

#include "Layout.h"
#include "InstallMenuScreen.h"
#include "LicenseScreen.h"
#include "OptionsScreen.h"
#include "PlayScreen.h"
#include "Screen.h"
#include "ProgramStrings.h"
#include "WindowRouter.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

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

    void setWindowTitle(const std::u16string& title);

    std::string installDir;
    std::string exeCDPath;
    std::string setupFolder;
    std::vector<std::string> installedFiles;
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> questionOpen{false};
    std::atomic<bool> finishing{false};
    std::atomic<bool> unpackDone{false};
    std::atomic<bool> additionalInstallMode{false};
    std::atomic<bool> sessionEnding{false};
    std::atomic<bool> windowActiveFlag{true};
    bool desktopIcon = true;

    LicenseScreen licenseScreen;
    OptionsScreen optionsScreen;
    PlayScreen playScreen;
    Screen progressScreen;
    Screen qualityScreen;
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
    void setKeyHeld(bool held) override;
    void paintBands() override;
    bool hasCurrentScreen() const override { return currentScreen != nullptr; }
    void mouse(int event, int32_t x, int32_t y) override;
    void key(uint32_t code) override;

    void attachAndPlaceContent();
    void updatePass();
    bool loadStoredLanguageTable();

    // Serialises rendering and screen switches between the user-interface and
    // extraction threads.
    std::recursive_mutex drawLock_;
};

Application& app();
// The screens' flow, bound to the Application.
class Flow;
Flow& applicationFlow();
