/*
 * Builds the quality page: two check boxes acting as an optional single choice, and a continue
 * button. Each action reaches the screen through the child's parent pointer. A box's action clears
 * the other box. Continue asks chosenPackage for a file name and passes it to the flow only when
 * one is chosen.
 */
#include "QualityScreen.h"

#include "Button.h"
#include "CheckBox.h"
#include "Flow.h"
#include "HoverGroup.h"
#include "MediaFolder.h"
#include "ProgramStrings.h"
#include "ScreenButtons.h"

#include <memory>

namespace {

QualityScreen& screenOf(Control& child)
{
    // This holds because the boxes and the button are added straight to the screen, whose addChild
    // sets parent; the hover group only lists the button.
    return static_cast<QualityScreen&>(*child.parent);
}

// Each box clears the other after its own toggle, so a checked box clicked
// again leaves neither checked.
int lowChanged(Control& box)
{
    // Control::mouse toggles the box before running this. Clicking low while high is checked
    // leaves low checked and high clear; clicking a checked low leaves both clear.
    if (CheckBox* other = screenOf(box).highQualityBox)
        other->checked = false;
    return 0;
}

int highChanged(Control& box)
{
    if (CheckBox* other = screenOf(box).lowQualityBox)
        other->checked = false;
    return 0;
}

int proceed(Control& button)
{
    // Without a choice the screen stays as it is.
    if (const char* package = screenOf(button).chosenPackage())
        flow().continueInstall(package);
    return 0;
}

} // namespace

const char* QualityScreen::chosenPackage() const
{
    // Low is tested first, so it would win if both were checked, though the actions keep at most
    // one checked.
    if (lowQualityBox != nullptr && lowQualityBox->checked)
        return "settingsLow.pak";
    if (highQualityBox != nullptr && highQualityBox->checked)
        return "settingsHigh.pak";
    return nullptr;
}

bool QualityScreen::build()
{
    bool background = addPicture(mediaPath("back_quality.tga"));
    const int32_t x1 = strings().number("INT_QUALITY1_X");
    const int32_t x2 = strings().number("INT_QUALITY2_X");
    const int32_t y = strings().number("INT_QUALITY_Y");

    auto low = std::make_unique<CheckBox>();
    low->rect = {x1, y, 20, 20};
    lowQualityBox = addChild(std::move(low));
    // The background adds no callback, so low gets index 0, high 1 and the continue button 2.
    lowQualityBox->callbackIndex = addCallback(lowChanged);

    auto high = std::make_unique<CheckBox>();
    high->rect = {x2, y, 20, 20};
    highQualityBox = addChild(std::move(high));
    highQualityBox->callbackIndex = addCallback(highChanged);

    auto group = std::make_unique<HoverGroup>();
    group->rect = {0, 260, 550, 361};
    continueButton = addScreenButton(*this, *group, {212, 339, 128, 20}, "text_quality_continue.tga", proceed);
    addChild(std::move(group));
    return Control::build() && background;
}
