// An invisible clickable rectangle; its highlighted look is its `image`,
// which the screen's HoverGroup draws while the mouse is over it. The action
// (its parent's callback) runs on a left-button release inside the rectangle,
// wherever the button was pressed.
#pragma once

#include "Control.h"

class Button : public Control {
public:
    bool draw() override;
    bool mouse(int event) override;
    bool build() override;
};
