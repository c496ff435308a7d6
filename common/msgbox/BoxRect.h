// A rectangle in the message box's own pixels: origin at the box's top-left
// corner, y downwards. Edges are half-open: x <= px < x + width.
#pragma once

struct BoxRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const;
};

inline bool operator==(const BoxRect& a, const BoxRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The part of `rect` inside `area`; (0, 0, 0, 0) when they do not overlap.
// Safe for any int values (no overflow).
BoxRect clipRect(const BoxRect& rect, const BoxRect& area);
