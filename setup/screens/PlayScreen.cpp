/*
 * Builds the play menu of an installed game: a background and a column of five buttons, each
 * handing one action to the flow.
 */
#include "PlayScreen.h"

#include "Flow.h"
#include "HoverGroup.h"
#include "MediaFolder.h"
#include "ScreenButtons.h"

#include <memory>

namespace {

int play(Control&) { return flow().startGame(), 0; }
int readme(Control&) { return flow().openReadme(), 0; }
int manual(Control&) { return flow().openManual(), 0; }
int uninstall(Control&) { return flow().startUninstaller(), 0; }
int leave(Control&) { return flow().quit(), 0; }

} // namespace

bool PlayScreen::build()
{
    bool background = addPicture(mediaPath("back_play.tga"));
    auto group = std::make_unique<HoverGroup>();
    // The group spans y 313 to 413 and so covers all five buttons. They step by 20 but are 21
    // high, so neighbours share a row, where the first one in list order gets the highlight.
    group->rect = {0, 313, 215, 100};
    addScreenButton(*this, *group, {0, 313, 215, 21}, "text_play_play.tga", play);
    addScreenButton(*this, *group, {0, 333, 215, 21}, "text_install_readme.tga", readme);
    addScreenButton(*this, *group, {0, 353, 215, 21}, "text_play_manual.tga", manual);
    addScreenButton(*this, *group, {0, 373, 215, 21}, "text_play_uninstall.tga", uninstall);
    addScreenButton(*this, *group, {0, 393, 215, 21}, "text_play_exit.tga", leave);
    addChild(std::move(group));
    return Control::build() && background;
}
