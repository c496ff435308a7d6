/*
 * Builds the options page and keeps its edit field in step with the flow's installation folder.
 * Toggling the icon box, and every event the field reports as handled, pass the new state to the
 * flow at once. Install, browse and cancel hand control to the flow. draw refills an emptied field
 * from the flow, and refreshFolder rewrites the field whenever it is called.
 */
#include "OptionsScreen.h"

#include "CheckBox.h"
#include "EditField.h"
#include "Flow.h"
#include "HoverGroup.h"
#include "MediaFolder.h"
#include "ProgramStrings.h"
#include "ScreenButtons.h"

#include <memory>

namespace {

// The cast holds because this action is registered only for the icon box below.
int iconChanged(Control& box) { return flow().setDesktopIcon(static_cast<CheckBox&>(box).checked), 0; }
// EditField::mouse returns true for every event, so this also runs on mouse moves over the field,
// passing the unchanged text to the flow.
int folderEdited(Control& field) { return flow().setInstallDir(static_cast<EditField&>(field).getText()), 0; }
int install(Control&) { return flow().startInstall(), 0; }
int browse(Control&) { return flow().browseForFolder(), 0; }
int cancel(Control&) { return flow().showInstallMenu(), 0; }

} // namespace

bool OptionsScreen::build()
{
    bool background = addPicture(mediaPath("back_options.tga"));
    font.create("MS Sans Serif", 7, Colour(230, 215, 189, 255), false);

    auto box = std::make_unique<CheckBox>();
    box->rect = {strings().number("INT_ICON_CB_X"), 270, 20, 20};
    // The box starts checked, but the flow hears of the icon setting only once the box is toggled.
    box->checked = true;
    iconBox = addChild(std::move(box));
    iconBox->callbackIndex = addCallback(iconChanged);

    auto field = std::make_unique<EditField>();
    field->font = &font;
    field->alignment = EditField::kCentred;
    field->rect = {75, 311, 405, 20};
    field->setText(flow().installDir());
    // EditField defaults to read-only; clearing the flag enables typing and the caret blink.
    field->readOnly = false;
    editField = addChild(std::move(field));
    editField->callbackIndex = addCallback(folderEdited);

    auto group = std::make_unique<HoverGroup>();
    group->rect = {0, 260, 550, 361};
    addScreenButton(*this, *group, {79, 339, 125, 20}, "text_options_install.tga", install);
    addScreenButton(*this, *group, {213, 339, 125, 20}, "text_options_browse.tga", browse);
    addScreenButton(*this, *group, {346, 339, 125, 20}, "text_options_cancel.tga", cancel);
    addChild(std::move(group));
    return Control::build() && background;
}

bool OptionsScreen::draw()
{
    // When every character has been erased, the next draw puts back whatever the flow then reports
    // as the folder.
    if (editField != nullptr && editField->text.empty())
        editField->setText(flow().installDir());
    return Control::draw();
}

void OptionsScreen::refreshFolder()
{
    if (editField != nullptr)
        editField->setText(flow().installDir());
}
