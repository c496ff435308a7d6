// The system side of font creation, behind one function so that the rest of
// Font builds and is tested without Windows.
#pragma once

#include "Font.h"

#include <array>
#include <cstdint>

struct Extent {
    int32_t width = 0;
    int32_t height = 0;
};

// Places characters 32..255 left to right in rows of the atlas, one pixel
// apart, starting a new row when x + width + 1 would pass the edge. Cells are
// top-down. A character that no longer fits below the last row keeps its
// width (so text keeps its spacing) with height 0 and draws nothing.
std::array<Glyph, Font::kCharCount> placeCharacters(const std::array<Extent, Font::kCharCount>& extents);

// Renders the characters through the system into `raster`. False when the
// system cannot create the font (natively: always).
bool rasterizeFont(const char* faceName, int32_t pointSize, bool bold, int32_t charset, FontRaster& raster);
