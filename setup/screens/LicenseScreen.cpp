/*
 * Builds the licence page: a background picture, a text view filled from the media folder's
 * license.txt, and accept and cancel buttons that send the flow on to the options screen or back
 * to the install menu.
 */
#include "LicenseScreen.h"

#include "Flow.h"
#include "HoverGroup.h"
#include "MediaFolder.h"
#include "ScreenButtons.h"
#include "TextView.h"

#include <memory>

namespace {

int accept(Control&) { return flow().showOptions(), 0; }
int cancel(Control&) { return flow().showInstallMenu(), 0; }

} // namespace

bool LicenseScreen::build()
{
    font.create("Verdana", 7, Colour(211, 203, 192, 255), false);
    bool background = addPicture(mediaPath("back_license.tga"));

    auto view = std::make_unique<TextView>();
    view->rect = {20, 115, 505, 201};
    view->setFont(&font);
    view->loadFile(mediaPath("license.txt"));
    textView = addChild(std::move(view));

    auto group = std::make_unique<HoverGroup>();
    group->rect = {23, 326, 504, 32};
    addScreenButton(*this, *group, {146, 336, 125, 20}, "text_license_accept.tga", accept);
    addScreenButton(*this, *group, {281, 336, 125, 20}, "text_license_cancel.tga", cancel);
    addChild(std::move(group));
    // A background that fails to load is not added and makes this return false, though every other
    // control is still added and built.
    return Control::build() && background;
}
