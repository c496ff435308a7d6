/*
 * Builds and uses bitmap fonts. create asks the rasterizer for white-on-black characters in the
 * current charset(). load turns them into a bottom-up BGRA atlas in the text colour and converts
 * each cell's row to match. drawText blits one atlas cell per byte through the Display. measure
 * sums glyph widths, and layout uses it to split text into word segments, which become LinePair
 * entries placed by alignment.
 */
#include "Font.h"

#include "Display.h"
#include "FontRasterizer.h"

#include <cstring>

namespace {

constexpr uint8_t kDrawnAsSpace = 182;

const Glyph kNoGlyph{};

// Characters that end a word for layout. A segment is a run of other characters followed by its
// run of these.
bool isBreak(uint8_t c)
{
    switch (c) {
    case ' ': case '\t': case '\n': case '\r': case ',': case '.':
    case '!': case '?': case '-': case ':': case ';':
        return true;
    default:
        return false;
    }
}

} // namespace

bool Font::create(const char* faceName, int32_t pointSize, const Colour& colour, bool bold)
{
    FontRaster raster;
    // A null face fails before rasterizing and leaves the atlas and glyphs unchanged.
    if (faceName == nullptr || !rasterizeFont(faceName, pointSize, bold, charset(), raster))
        return false;
    load(raster, colour);
    return true;
}

void Font::load(const FontRaster& raster, const Colour& colour)
{
    constexpr int size = FontRaster::kSize;
    atlas_.create(size, size, PixelFormat::Bgra32, false);
    // Byte order B, G, R, A to match PixelFormat::Bgra32.
    const uint8_t text[4] = {colour.blueByte(), colour.greenByte(), colour.redByte(), colour.alphaByte()};
    // A raster of the wrong size is read as all black, so the atlas comes out fully transparent.
    const bool complete = raster.pixels.size() == static_cast<size_t>(size) * size;
    for (int row = 0; row < size; ++row) {
        // Raster row 0, the top, goes to atlas row size - 1 because the atlas is stored bottom-up.
        uint8_t* out = atlas_.pixelAddress(0, size - 1 - row);
        for (int x = 0; x < size; ++x, out += 4) {
            const uint32_t pixel = complete ? raster.pixels[static_cast<size_t>(row) * size + x] : 0;
            // Edge pixels at 15 or below are dropped, so each glyph is drawn in a single, fully
            // opaque colour.
            if ((pixel & 0xFF) > 15)
                std::memcpy(out, text, 4);
            else
                std::memset(out, 0, 4);
        }
    }
    for (int i = 0; i < kCharCount; ++i) {
        const Glyph& cell = raster.cells[i];
        // Converts the top row of a top-down cell into the stored bottom-up row of its lowest
        // line. Example: y 10, height 16 gives 256 - 16 - 10 = 230. Empty cells get row 0.
        const int32_t storedRow = cell.height > 0 ? size - cell.height - cell.y : 0;
        glyphs_[i] = Glyph{cell.x, storedRow, cell.width, cell.height};
    }
    lineHeight_ = raster.lineHeight;
}

const Glyph& Font::glyph(uint8_t character) const
{
    // Bytes below 32 have no cell and get the empty glyph, whose width is 0.
    return character < kFirstChar ? kNoGlyph : glyphs_[character - kFirstChar];
}

void Font::drawText(int32_t x, int32_t y, const char* text)
{
    Display* target = display();
    if (target == nullptr || text == nullptr)
        return;
    for (const char* p = text; *p != 0; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        // Control bytes draw nothing and do not advance x.
        if (c < kFirstChar)
            continue;
        if (c == kDrawnAsSpace)
            c = ' ';
        const Glyph& g = glyph(c);
        target->drawImagePart(atlas_, x, y, Rect{g.x, g.y, g.width, g.height}, 1.0f);
        // x advances by the cell width alone, with no extra spacing between characters.
        x += g.width;
    }
}

int32_t Font::measure(const char* text, size_t length) const
{
    if (text == nullptr)
        return 0;
    int32_t width = 0;
    // Stops at a zero byte even before `length` is reached.
    for (size_t i = 0; i < length && text[i] != 0; ++i)
        width += glyph(static_cast<uint8_t>(text[i])).width;
    return width;
}

int32_t Font::layout(const Rect& rect, int alignment, const char* text, std::vector<LinePair>& lines) const
{
    // Lines already in `lines` are kept; only the lines appended from firstLine are placed.
    const size_t firstLine = lines.size();
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > 0) {
        LinePair current;
        size_t pos = 0;
        while (pos < length) {
            const size_t start = pos;
            while (pos < length && !isBreak(static_cast<uint8_t>(text[pos])))
                ++pos;
            while (pos < length && isBreak(static_cast<uint8_t>(text[pos])))
                ++pos;
            const int32_t segmentWidth = measure(text + start, pos - start);
            // Never splits a segment: one wider than the rectangle gets a line
            // of its own (after an empty one when it opens the text).
            if (segmentWidth + current.first + 50 >= rect.width) {
                // Example: rect.width 400, current.first 300, segment 60: 60 + 300 + 50 = 410
                // reaches 400, so the line closes and the segment opens the next one.
                lines.push_back(current);
                current = LinePair{};
            }
            current.first += segmentWidth;
            current.count += static_cast<int32_t>(pos - start);
        }
        // The last line is pushed even when it holds nothing.
        lines.push_back(current);
    }

    // Empty or null text appends no lines, so count and textHeight are 0.
    const int32_t count = static_cast<int32_t>(lines.size() - firstLine);
    const int32_t textHeight = count * lineHeight_;
    switch (alignment) {
    case 1:
        for (size_t i = firstLine; i < lines.size(); ++i)
            lines[i].first = 0;
        return 0;
    case 6:
        for (size_t i = firstLine; i < lines.size(); ++i)
            lines[i].first = rect.width - lines[i].first;
        return rect.height - textHeight;
    case 7:
        for (size_t i = firstLine; i < lines.size(); ++i)
            lines[i].first = (rect.width - lines[i].first) / 2;
        // The block is centred vertically only when it fits; taller text starts at the top.
        // Example: height 100 and 3 lines of 20 give (100 - 60) / 2 = 20.
        return textHeight > rect.height ? 0 : (rect.height - textHeight) / 2;
    default:
        // Widths stay in `first`, and the offset is 0.
        return 0;
    }
}
