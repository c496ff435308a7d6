/*
 * Packs character cells into the atlas in row order for the system rasterizer.
 */
#include "FontRasterizer.h"

#include <algorithm>

std::array<Glyph, Font::kCharCount> placeCharacters(const std::array<Extent, Font::kCharCount>& extents)
{
    constexpr int32_t size = FontRaster::kSize;
    std::array<Glyph, Font::kCharCount> cells{};
    int32_t x = 0;
    int32_t y = 0;
    for (int i = 0; i < Font::kCharCount; ++i) {
        const int32_t w = std::clamp(extents[i].width, 0, size);
        const int32_t h = std::clamp(extents[i].height, 0, size);
        // Example: at x 250 with width 8, 250 + 8 + 1 = 259 > 256, so the row ends. y steps down
        // by this character's height + 1, and x returns to 0.
        if (x + w + 1 > size) {
            y += h + 1;
            x = 0;
        }
        if (y + h <= size && x + w <= size)
            cells[i] = Glyph{x, y, w, h};
        else
            cells[i] = Glyph{0, 0, w, 0}; // no room left: spacing only
        // A one-pixel gap follows every cell, including cells that got no room.
        x += w + 1;
    }
    return cells;
}
