// The screens' requests, carried out by the Application.
#include "Application.h"

#include "Documents.h"
#include "Flow.h"

namespace {

// Each override forwards to the single Application that app() returns. The class keeps no state of
// its own.
class ApplicationFlow final : public Flow {
public:
    void showInstallMenu() override { app().showInstallMenu(); }
    void showLicense() override { app().showLicense(); }
    void showOptions() override { app().showOptions(); }
    void startInstall() override { app().startInstall(); }
    void browseForFolder() override { app().browseForFolder(); }
    void setDesktopIcon(bool on) override { app().setDesktopIcon(on); }
    bool desktopIcon() const override { return app().desktopIcon; }
    const std::string& installDir() const override { return app().install.installDir; }
    void setInstallDir(const std::string& folder) override { app().install.installDir = folder; }
    // The global :: is needed because the member openReadme would hide the free function.
    void openReadme() override { ::openReadme(app().window); }
    void openManual() override
    {
        // While the completion runs (finishing is set), manual requests are ignored.
        if (!app().install.finishing)
            ::openManual(app().window);
    }
    void startGame() override { app().startGame(); }
    void startUninstaller() override
    {
        // Setup quits only when the uninstaller reports that it started; otherwise the window
        // stays open.
        if (::startUninstaller())
            app().quit();
    }
    void quit() override { app().quit(); }
    void confirmCancel() override { app().confirmCancel(); }
    void continueInstall(const std::string& package) override { app().continueInstall(package); }
    bool unpackFailed() const override { return app().install.unpackFailed; }
    void setWindowTitle(const std::u16string& title) override { app().showTitle(title); }
};

} // namespace

Flow& applicationFlow()
{
    // This function-local static is built on the first call and shared by every caller.
    static ApplicationFlow flow;
    return flow;
}
