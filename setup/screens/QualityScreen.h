// The graphics quality after the unpacking: low or high, a choice of one
// that may also be left empty, and continue, which hands the chosen settings
// package to the flow.
#pragma once

#include "Screen.h"

class Button;
class CheckBox;

class QualityScreen : public Screen {
public:
    // The boxes lie at (INT_QUALITY1_X, INT_QUALITY_Y) and (INT_QUALITY2_X,
    // INT_QUALITY_Y) of the string table, 0 where a key is missing.
    bool build() override;

    // "settingsLow.pak" or "settingsHigh.pak"; null while neither box is
    // checked.
    const char* chosenPackage() const;

    CheckBox* lowQualityBox = nullptr;
    CheckBox* highQualityBox = nullptr;
    Button* continueButton = nullptr;
};
