/*
 * Builds the install menu: a background picture, four stacked buttons in one hover group, and a
 * logo overlay. The overlay is drawn after the children, so it lies over everything.
 */
#include "InstallMenuScreen.h"

#include "Button.h"
#include "Display.h"
#include "Flow.h"
#include "HoverGroup.h"
#include "MediaFolder.h"
#include "ScreenButtons.h"

#include <memory>

namespace {

// Each handler starts one Flow action and returns 0; the comma operator is needed because the Flow
// methods return void.
int install(Control&) { return flow().showLicense(), 0; }
int readme(Control&) { return flow().openReadme(), 0; }
int manual(Control&) { return flow().openManual(), 0; }
int leave(Control&) { return flow().quit(), 0; }

} // namespace

bool InstallMenuScreen::build()
{
    bool background = addPicture(mediaPath("back_install.tga"));
    auto group = std::make_unique<HoverGroup>();
    // The group's rectangle encloses the four 21-pixel buttons, which start 20 rows apart.
    group->rect = {0, 318, 215, 101};
    addScreenButton(*this, *group, {0, 318, 215, 21}, "text_install_install.tga", install);
    addScreenButton(*this, *group, {0, 338, 215, 21}, "text_install_readme.tga", readme);
    addScreenButton(*this, *group, {0, 358, 215, 21}, "text_install_manual.tga", manual);
    addScreenButton(*this, *group, {0, 378, 215, 21}, "text_install_exit.tga", leave);
    addChild(std::move(group));
    // A failed overlay load is ignored and does not affect build's result.
    overlay.loadTga(mediaPath("logoR.tga"));
    // Control::build runs first, so the children are built even when the background failed.
    return Control::build() && background;
}

bool InstallMenuScreen::draw()
{
    // The children draw first; the overlay then goes on top at full opacity.
    bool drawn = Control::draw();
    if (Display* d = display())
        d->drawImage(overlay, 0, 0, 1.0f);
    return drawn;
}
