// The screens' requests, carried out by the Application.
#include "Application.h"

#include "Documents.h"
#include "Flow.h"

namespace {

class ApplicationFlow final : public Flow {
public:
    void showInstallMenu() override { app().showInstallMenu(); }
    void showLicense() override { app().showLicense(); }
    void showOptions() override { app().showOptions(); }
    // The installation itself comes with the package extraction.
    void startInstall() override {}
    void browseForFolder() override { app().browseForFolder(); }
    void setDesktopIcon(bool on) override { app().setDesktopIcon(on); }
    bool desktopIcon() const override { return app().desktopIcon; }
    const std::string& installDir() const override { return app().installDir; }
    void setInstallDir(const std::string& folder) override { app().installDir = folder; }
    void openReadme() override { ::openReadme(app().window); }
    void openManual() override
    {
        if (!app().finishing)
            ::openManual(app().window);
    }
    void startGame() override { app().startGame(); }
    void startUninstaller() override
    {
        if (::startUninstaller())
            app().quit();
    }
    void quit() override { app().quit(); }
};

} // namespace

Flow& applicationFlow()
{
    static ApplicationFlow flow;
    return flow;
}
