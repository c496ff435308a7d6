/*
 * Creates a button with its highlight picture, gives the screen ownership of it and its action,
 * and lists it in the hover group. The group holds only a raw pointer into the screen's children.
 */
#include "ScreenButtons.h"

#include "Button.h"
#include "HoverGroup.h"
#include "MediaFolder.h"

#include <memory>

Button* addScreenButton(Control& screen, HoverGroup& group, const Rect& rect, const char* highlight, Callback action)
{
    auto button = std::make_unique<Button>();
    button->rect = rect;
    // The load result is not checked; a button without a picture still clicks but shows no
    // highlight.
    button->image.setImage(mediaPath(highlight), false);
    Button* raw = screen.addChild(std::move(button));
    raw->callbackIndex = screen.addCallback(action);
    group.items.push_back(raw);
    return raw;
}
