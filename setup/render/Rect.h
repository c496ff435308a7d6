// Rectangles in back-buffer coordinates: origin at the top-left corner of the
// 550 x 440 content area, y downwards.
#pragma once

#include <cstdint>

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Both edges are inclusive: a rectangle of width w reacts on w + 1 columns.
inline bool containsInclusive(const Rect& r, int32_t px, int32_t py)
{
    return r.x <= px && px <= r.x + r.width && r.y <= py && py <= r.y + r.height;
}
