// Two arrow buttons at the ends and a Slider between them. The position is
// the top of the visible part as a fraction of the whole text height. The
// arrows draw nothing: their look is part of the screen's background.
#pragma once

#include "Control.h"

class Button;
class Slider;

class ScrollBar : public Control {
public:
    // Draws only the slider.
    bool draw() override;
    // Creates the arrows and the slider from the bar's rectangle (once),
    // then builds them.
    bool build() override;

    // One arrow step: `step` pixels of `contentHeight`, up or down.
    void scroll(bool up);

    float position = 0.0f;
    float visibleFraction = 1.0f;
    int32_t contentHeight = 1;
    int32_t viewHeight = 0;
    int32_t step = 0;
    Button* upArrow = nullptr;
    Button* downArrow = nullptr;
    Slider* slider = nullptr;
};
