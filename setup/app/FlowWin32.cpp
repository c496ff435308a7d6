// The screens' requests, carried out by the Application.
#include "Flow.h"

#include "Application.h"
#include "Documents.h"
#include "Folders.h"

namespace flow {

void showInstallMenu() { app().showInstallMenu(); }
void showLicense() { app().showLicense(); }
void showOptions() { app().showOptions(); }
// The installation itself comes with the package extraction.
void startInstall() {}
void browseForFolder() { ::browseForFolder(); }
void setDesktopIcon(bool on) { app().setDesktopIcon(on); }
bool desktopIcon() { return app().desktopIcon; }
const std::string& installDir() { return app().installDir; }
void setInstallDir(const std::string& folder) { app().installDir = folder; }
void openReadme() { ::openReadme(); }
void openManual() { ::openManual(); }
void startGame() { app().startGame(); }
void startUninstaller() { ::startUninstaller(); }
void quit() { app().quit(); }

} // namespace flow
