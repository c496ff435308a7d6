/*
 * Tracks which listed item the mouse is over and draws that item's highlight picture centred on
 * the item's rectangle, clipped to the group. Move events set the hovered item, draw shows it, and
 * build clears it.
 */
#include "HoverGroup.h"

#include "Display.h"
#include "InputState.h"

bool HoverGroup::draw()
{
    Display* target = display();
    if (!target)
        return true;
    // Once the mouse leaves the group, the parent sends it no more events, so `hovered` keeps its
    // last item; this check hides it.
    if (!containsInclusive(rect, mouseX(), mouseY()))
        return false;
    if (!hovered)
        return true;

    target->setClip(&rect);
    const Rect& item = hovered->rect;
    // Item sizes halve towards zero, picture sizes by shifting.
    const int32_t x = item.x + item.width / 2 - (hovered->image.width() >> 1);
    const int32_t y = item.y + item.height / 2 - (hovered->image.height() >> 1);
    target->drawImage(hovered->image, x, y, 1.0f);
    target->setClip(nullptr);
    return true;
}

bool HoverGroup::mouse(int event)
{
    if (event != MouseMoved)
        return false;
    // Cleared first, so a move inside the group that lands on no item leaves nothing hovered.
    hovered = nullptr;
    for (Control* item : items) {
        if (item && containsInclusive(item->rect, mouseX(), mouseY())) {
            hovered = item;
            break;
        }
    }
    return hovered != nullptr;
}

bool HoverGroup::build()
{
    // Each build starts with no highlight.
    hovered = nullptr;
    return true;
}
