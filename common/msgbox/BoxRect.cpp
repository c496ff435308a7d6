/*
 * Point and overlap tests for BoxRect; every right or bottom edge is summed in 64 bits, so x +
 * width cannot overflow int, and a rectangle without positive width and height holds nothing.
 */
#include "BoxRect.h"

#include <algorithm>
#include <cstdint>

bool BoxRect::contains(int px, int py) const
{
    return !empty() && px >= x && py >= y &&
           static_cast<int64_t>(px) < static_cast<int64_t>(x) + width &&
           static_cast<int64_t>(py) < static_cast<int64_t>(y) + height;
}

BoxRect clipRect(const BoxRect& rect, const BoxRect& area)
{
    if (rect.empty() || area.empty())
        return {};
    const int64_t left = std::max<int64_t>(rect.x, area.x);
    const int64_t top = std::max<int64_t>(rect.y, area.y);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(rect.x) + rect.width,
                                            static_cast<int64_t>(area.x) + area.width);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(rect.y) + rect.height,
                                             static_cast<int64_t>(area.y) + area.height);
    // Example: (0,0,10,10) against (5,5,10,10) gives left 5, top 5, right 10, bottom 10, so
    // (5,5,5,5); rectangles that only touch give right == left and the empty result.
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}
