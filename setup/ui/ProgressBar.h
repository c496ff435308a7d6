// The unpacking progress: the full bar picture ("progress_bar.tga" of the
// media folder) revealed from the left in steps of 8 pixels, and the shown
// percentage as text. The bar only shows the value it is given.
#pragma once

#include "Control.h"
#include "Font.h"

#include <cstdint>
#include <string>

// "(%3.1f%%)" of progress x 98.9 + 1.1 (single-precision constants, the sum
// in double precision), held to at most 100.0: "(1.1%)" at 0, "(100.0%)" at
// 1. The bar and the window title show the same text.
std::string progressPercentText(double progress);

class ProgressBar : public Control {
public:
    ProgressBar();

    // Clip (rect.x, rect.y, fillWidth rounded down to a multiple of 8,
    // rect.height) for the bar picture, then the text at (percentX,
    // percentY). False; true without a Display, when nothing is drawn.
    bool draw() override;
    // Loads the bar picture and creates the font; true.
    bool build() override;

    // progress is a fraction 0..1; below 0 (or NaN) reveals nothing.
    void setValue(float progress);

    Surface barImage;
    Font font;
    int32_t percentX = 308;
    int32_t percentY = 282;
    int32_t fillWidth = 0;
    int32_t fillY = 0;
    std::string percentText;
};
