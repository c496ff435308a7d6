// Where the 550 x 440 content sits in the full-screen window, and the bands
// painted around it.
#pragma once

#include "Rect.h"

#include <array>

constexpr int32_t kContentWidth = 550;
constexpr int32_t kContentHeight = 440;

struct Bounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Centred between the area's top-left and bottom-right corners; halves are
// rounded towards zero, so a small area gives negative offsets.
Rect centredContent(const Bounds& area);

// Above, left, below and right of the content, on a display of
// displayWidth x displayHeight.
std::array<Bounds, 4> bandsAround(int32_t displayWidth, int32_t displayHeight, const Rect& content);
