// The installation folder in an edit field, the desktop-icon box, and
// install, browse and cancel.
#pragma once

#include "Font.h"
#include "Screen.h"

class CheckBox;
class EditField;

class OptionsScreen : public Screen {
public:
    bool build() override;
    bool draw() override;

    // Shows the installation folder in the field, caret at its end.
    void refreshFolder();

    Font font;
    EditField* editField = nullptr;
    CheckBox* iconBox = nullptr;
};
