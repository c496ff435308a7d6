// A small square that toggles on the left-button press; when checked it
// shows the shared check picture ("text_icon_on.tga" of the media folder) at
// its top-left corner. Its action runs after the toggle and sees the new state.
#pragma once

#include "Control.h"

class CheckBox : public Control {
public:
    bool draw() override;
    bool mouse(int event) override;
    // Loads the shared picture unless a check box has already tried to.
    bool build() override;

    // The picture shared by every check box of the program.
    static Surface& checkPicture();

    bool checked = false;
};
