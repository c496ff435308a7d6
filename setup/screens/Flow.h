// What the screens' controls ask of the installer's flow. The program binds
// these to its Application; tests bind them to a recorder.
#pragma once

#include <string>

namespace flow {

void showInstallMenu();
void showLicense();
void showOptions();
void startInstall();
void browseForFolder();
void setDesktopIcon(bool on);
bool desktopIcon();
const std::string& installDir();
void setInstallDir(const std::string& folder);
void openReadme();
void openManual();
void startGame();
void startUninstaller();
void quit();

} // namespace flow
