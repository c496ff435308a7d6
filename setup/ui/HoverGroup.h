// Draws the highlight picture (`image`) of the item under the mouse, clipped
// to the group's own rectangle. The items are owned by the screen; the group
// is added after them so the highlight lies over the background.
#pragma once

#include "Control.h"

#include <vector>

class HoverGroup : public Control {
public:
    // Nothing outside the group's rectangle; the last hovered item inside it,
    // even after the mouse has left that item for a part of the group that
    // holds no item.
    bool draw() override;
    // On a mouse move: the first item (in list order) under the mouse
    // becomes hovered, or none.
    bool mouse(int event) override;
    bool build() override;

    std::vector<Control*> items;
    Control* hovered = nullptr;
};
