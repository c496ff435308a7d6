// Bitmap fonts: the characters 32..255 of a system font rendered once into a
// 256 x 256 atlas in the text colour, then drawn as one blit per character
// through the program-wide Display. Texts are single-byte strings in the code
// page of the font's character set.
#pragma once

#include "Charset.h"
#include "Colour.h"
#include "Rect.h"
#include "Surface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Where a character lies in the atlas: column, stored (bottom-up) row of its
// lowest row, and size.
struct Glyph {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One line of a layout: `first` is the line's x offset (or its width, for
// alignments that place nothing) and `count` its number of characters.
struct LinePair {
    int32_t first = 0;
    int32_t count = 0;
};

// The characters as the system rendered them, before colouring: a top-down
// 256 x 256 picture of 32-bit pixels (blue in the low byte) with white text on
// black, and where each character was placed in it (top-down rows).
struct FontRaster {
    static constexpr int kSize = 256;
    std::vector<uint32_t> pixels; // kSize * kSize, row 0 at the top
    std::array<Glyph, 224> cells{}; // y is the top row of the character
    int32_t lineHeight = 0;
};

class Font {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 224;

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Renders the atlas through the system with the current charset().
    // False only when the system cannot create the font; the glyph table is
    // then left as it was.
    bool create(const char* faceName, int32_t pointSize, const Colour& colour, bool bold);
    // Builds the atlas and the glyph table from rendered characters: a pixel
    // whose blue byte is above 15 becomes the text colour, any other becomes
    // fully transparent.
    void load(const FontRaster& raster, const Colour& colour);

    // Top-left corner at back-buffer position (x, y); bytes below 32 are
    // skipped, byte 182 is drawn as a space.
    void drawText(int32_t x, int32_t y, const char* text);
    // Width in pixels of the first `length` bytes (or up to the terminating
    // zero, whichever comes first).
    int32_t measure(const char* text, size_t length) const;
    // Breaks `text` into lines for `rect` and appends them to `lines`: a line
    // ends before a word (with its trailing break characters) that would make
    // its width reach rect.width - 50. Placement of the appended lines by
    // `alignment` - 1: left; 6: right and bottom; 7: centred; any other value
    // leaves their widths in `first`. Returns the vertical offset.
    int32_t layout(const Rect& rect, int alignment, const char* text, std::vector<LinePair>& lines) const;

    int32_t lineHeight() const { return lineHeight_; }
    const Glyph& glyph(uint8_t character) const;
    Surface& atlas() { return atlas_; }
    const Surface& atlas() const { return atlas_; }

private:
    Surface atlas_;
    std::array<Glyph, kCharCount> glyphs_{};
    int32_t lineHeight_ = 0;
};
