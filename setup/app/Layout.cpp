/*
 * Places the fixed-size content in the middle of an area and splits the rest of the display into
 * four bands.
 */
#include "Layout.h"

Rect centredContent(const Bounds& area)
{
    Rect r;
    // For an area 800 wide: (800 - 550) / 2 = 125.
    r.x = area.left + (area.right - area.left - kContentWidth) / 2;
    r.y = area.top + (area.bottom - area.top - kContentHeight) / 2;
    r.width = kContentWidth;
    r.height = kContentHeight;
    return r;
}

// The four bands tile the display around the content without overlapping.
std::array<Bounds, 4> bandsAround(int32_t w, int32_t h, const Rect& c)
{
    return {{
        {0, 0, w, c.y},
        {0, c.y, c.x, h},
        {c.x, c.y + c.height, w, h},
        {c.x + c.width, c.y, w, c.y + c.height},
    }};
}
