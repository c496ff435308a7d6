// The draggable thumb of a ScrollBar. Its rectangle is the track; the thumb
// is the shared "scroller.tga" picture of the media folder tiled downwards
// over `size` of the track, starting `position` of the track from its top.
#pragma once

#include "Control.h"

class Slider : public Control {
public:
    // Leaves the clip set to the thumb; the text view resets it.
    bool draw() override;
    // A left press remembers the mouse row; a move with the left button down
    // drags by the rows moved since then. The slider only sees moves inside
    // its track, so a drag stops where the pointer leaves it.
    bool mouse(int event) override;
    // Loads the shared picture unless a slider has already tried to.
    bool build() override;

    static Surface& scrollerPicture();

    float position = 0.0f;
    float size = 0.5f;
    int32_t pressY = 0;
};

// Keeps `position` at or above 0 and `position + size` at or below 1.01, so
// the last line can scroll a little past the bottom edge. The upper limit is
// applied last.
float clampScrollPosition(float position, float size);
