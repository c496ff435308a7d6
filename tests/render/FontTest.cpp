// Bitmap fonts without the system: colours, character placement, the atlas
// built from rendered characters, measuring, drawing and line breaking, with
// a synthetic character sheet.
#include "Font.h"
#include "FontRasterizer.h"
#include "Presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Found by argument-dependent lookup, so beside LinePair.
inline bool operator==(const LinePair& a, const LinePair& b)
{
    // Equal only when both the start and the count match; EXPECT_EQ on whole vectors of LinePair
    // in the layout tests relies on this.
    return a.first == b.first && a.count == b.count;
}

inline void PrintTo(const LinePair& p, std::ostream* os)
{
    *os << "(" << p.first << ", " << p.count << ")";
}

namespace {

constexpr int32_t kLineHeight = 10;

// Letters and digits 6 wide, space 3, byte 182 7, other bytes from 128 on 5,
// other punctuation 2.
int32_t widthOf(int c)
{
    // Worked widths for the layout cases: "aaaaaaaaaa " is 10 x 6 + 3 = 63 and "aaaaaaaa," is 8 x
    // 6 + 2 = 50.
    if (c == ' ')
        return 3;
    if (c == 182)
        return 7;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return 6;
    return c >= 128 ? 5 : 2;
}

// Every character cell is drawn as a frame: its outline is text (blue 200),
// its inside background (blue 15, just below the threshold).
FontRaster syntheticRaster()
{
    std::array<Extent, Font::kCharCount> extents{};
    for (int i = 0; i < Font::kCharCount; ++i)
        extents[i] = Extent{widthOf(Font::kFirstChar + i), kLineHeight};
    FontRaster raster;
    raster.cells = placeCharacters(extents);
    raster.lineHeight = kLineHeight;
    raster.pixels.assign(FontRaster::kSize * FontRaster::kSize, 0);
    for (const Glyph& cell : raster.cells) {
        for (int y = cell.y; y < cell.y + cell.height; ++y) {
            for (int x = cell.x; x < cell.x + cell.width; ++x) {
                // A pixel on the cell's first or last row or column is outline; a 6 x 10 letter
                // keeps a 4 x 8 inside.
                const bool edge = y == cell.y || y == cell.y + cell.height - 1 || x == cell.x || x == cell.x + cell.width - 1;
                // Only the low byte differs, 0xC8 (200) against 0x0F (15); the atlas test expects
                // the first to become opaque text colour and the second fully transparent.
                raster.pixels[y * FontRaster::kSize + x] = edge ? 0x00FFFFC8u : 0x00FFFF0Fu;
            }
        }
    }
    return raster;
}

struct Call {
    int32_t x, y;
    Rect part;
    float alpha;
};

class RecordingDisplay : public Display {
public:
    std::vector<Call> calls;
    bool attach(void*) override { return false; }
    void drawImagePart(Surface&, int32_t x, int32_t y, const Rect& part, float alpha) override
    {
        // Only partial blits are recorded, with their arguments, so the drawing test can check
        // position, source rectangle and alpha for each glyph.
        calls.push_back(Call{x, y, part, alpha});
    }
    void drawImage(Surface&, int32_t, int32_t, float) override {}
    void setClip(const Rect*) override {}
    void present() override {}
    void createBackBuffer(const Rect&) override {}
};

// Restores the program-wide display after each test.
class FontTest : public ::testing::Test {
protected:
    // The text colour (211, 203, 192, 255) comes back in the atlas as blue, green, red, alpha
    // bytes 192, 203, 211, 255.
    FontTest() { font.load(syntheticRaster(), Colour(211, 203, 192, 255)); }
    // Tests point the display at a recorder or presenter on their own stack; this reset still runs
    // when an ASSERT leaves the body early, so no later test sees a dead object.
    ~FontTest() override { setDisplay(nullptr); }
    Font font;
};

// ---------------------------------------------------------------------------

TEST(Colour, BytesRoundTripAndComponentsHoldByteOver256)
{
    for (int v = 0; v < 256; ++v) {
        const Colour c(v, 255 - v, v, 255);
        EXPECT_EQ(v, c.redByte());
        EXPECT_EQ(255 - v, c.greenByte());
        EXPECT_EQ(255, c.alphaByte());
    }
    // 255 / 256 = 0.99609375: a component holds its byte over 256, which is why 1.0f maps to 256
    // and keeps only its low byte below.
    EXPECT_EQ(0.99609375f, Colour(0, 0, 0, 255).a);
    EXPECT_EQ(7, Colour(256 + 7, 0, 0, 0).redByte()); // masked to 8 bits
    EXPECT_EQ(0, Colour::toByte(1.0f));                // 256 keeps its low 8 bits
}

TEST(Charset, StartsEastEuropean)
{
    EXPECT_EQ(238, charset());
}

TEST(FontPlacement, RowsWrapAndCharactersThatDoNotFitKeepOnlyTheirWidth)
{
    std::array<Extent, Font::kCharCount> extents{};
    // A cell advances by its width plus one in x and its height plus one in y, so 100 x 100 cells
    // step by 101.
    extents.fill(Extent{100, 100});
    extents[5] = Extent{20, 30};
    const std::array<Glyph, Font::kCharCount> cells = placeCharacters(extents);
    // 0 at x 0, 1 at 101; 2 would pass the edge (202 + 101 > 256): next row.
    EXPECT_EQ(0, cells[0].x);
    EXPECT_EQ(101, cells[1].x);
    EXPECT_EQ(0, cells[2].x);
    EXPECT_EQ(101, cells[2].y);
    EXPECT_EQ(101, cells[3].x);
    // 4 wraps again (y 202) and would reach row 302: no room.
    EXPECT_EQ(100, cells[4].width);
    EXPECT_EQ(0, cells[4].height);
    // The bound holds for every cell, including one that got no room and so carries zero height.
    for (const Glyph& g : cells) {
        EXPECT_LE(g.x + g.width, 256);
        EXPECT_LE(g.y + g.height, 256);
    }

    extents.fill(Extent{20, 10});
    const std::array<Glyph, Font::kCharCount> small = placeCharacters(extents);
    // Twelve per row (11 x 21 + 21 = 252), then a row 11 lower.
    EXPECT_EQ(231, small[11].x);
    EXPECT_EQ(0, small[12].x);
    EXPECT_EQ(11, small[12].y);
    // 224 cells at 12 per row need 19 rows; the last starts at y 18 x 11 = 198 and ends at 208,
    // inside 256.
    EXPECT_EQ(10, small[Font::kCharCount - 1].height); // all 224 fit
}

TEST_F(FontTest, AtlasIsTheSheetUpsideDownInTheTextColourWithHardEdges)
{
    const Surface& atlas = font.atlas();
    // The atlas spans the whole 256 x 256 sheet, and its stride of 1024 is 256 pixels of 4 bytes.
    ASSERT_EQ(256, atlas.width());
    ASSERT_EQ(256, atlas.height());
    EXPECT_EQ(1024, atlas.stride());
    EXPECT_EQ(PixelFormat::Bgra32, atlas.format());
    const Glyph& a = font.glyph('A');
    EXPECT_EQ(6, a.width);
    EXPECT_EQ(kLineHeight, a.height);
    const FontRaster raster = syntheticRaster();
    const Glyph& cell = raster.cells['A' - 32];
    EXPECT_EQ(cell.x, a.x);
    // Rows are flipped: a cell at sheet row 0 with height 10 becomes atlas rows 246 to 255.
    EXPECT_EQ(256 - cell.height - cell.y, a.y);
    // The cell's top row (sheet row cell.y) is the glyph's highest stored row.
    const uint8_t* top = atlas.pixelAddress(a.x, a.y + a.height - 1);
    EXPECT_EQ((std::vector<uint8_t>{192, 203, 211, 255}), std::vector<uint8_t>(top, top + 4));
    const uint8_t* inside = atlas.pixelAddress(a.x + 1, a.y + 1); // blue 15: background
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), std::vector<uint8_t>(inside, inside + 4));
    EXPECT_EQ(kLineHeight, font.lineHeight());
}

// As a font whose creation failed: callers do not check, and it draws nothing.
TEST(FontDefault, EmptyFontDrawsAndMeasuresNothing)
{
    Font font;
    // Nothing was loaded, so every glyph width is zero and four characters measure 0.
    EXPECT_EQ(0, font.measure("Text", 4));
    EXPECT_EQ(0, font.glyph('T').width);
    Presenter p;
    p.createBackBuffer(Rect{0, 0, 20, 10});
    p.setClip(nullptr);
    setDisplay(&p);
    font.drawText(0, 0, "Text");
    setDisplay(nullptr);
    const uint8_t* pixels = p.backBuffer().pixels();
    // A 20-pixel Bgr24 row is 60 bytes, already a multiple of 4, so 60 x 10 bytes cover the whole
    // black buffer, none of which may change.
    EXPECT_EQ(std::vector<uint8_t>(60 * 10, 0), std::vector<uint8_t>(pixels, pixels + 60 * 10));
}

TEST_F(FontTest, MeasureSumsGlyphWidths)
{
    EXPECT_EQ(12, font.measure("AB", 2));
    EXPECT_EQ(12, font.measure("A\tB", 3)); // the tab has no width
    EXPECT_EQ(6 + 7 + 6, font.measure("A\xB6" "B", 3)); // byte 182 with its own glyph
    EXPECT_EQ(6, font.measure("AB", 1));
    EXPECT_EQ(12, font.measure("AB", 100)); // stops at the end of the text
    EXPECT_EQ(0, font.measure(nullptr, 5));
}

TEST_F(FontTest, DrawTextBlitsOneGlyphPerCharacter)
{
    RecordingDisplay recorder;
    setDisplay(&recorder);
    // The literal is split so \x01 and \xB6 are not read together with the following b and C as
    // longer hex escapes.
    font.drawText(40, 9, "A\x01" "b\xB6" "C");
    const Glyph& a = font.glyph('A');
    const Glyph& b = font.glyph('b');
    const Glyph& space = font.glyph(' ');
    const Glyph& c = font.glyph('C');
    ASSERT_EQ(4u, recorder.calls.size()); // byte 1 is skipped without advancing
    // Advances: A 6, b 6, then the space's 3 rather than the 7 that measure gives byte 182, so C
    // starts at 52 + 3 = 55.
    const int32_t xs[] = {40, 46, 52, 55};
    const Glyph* glyphs[] = {&a, &b, &space, &c}; // byte 182 drawn as a space
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(xs[i], recorder.calls[i].x) << i;
        EXPECT_EQ(9, recorder.calls[i].y);
        EXPECT_EQ(1.0f, recorder.calls[i].alpha);
        EXPECT_EQ(glyphs[i]->x, recorder.calls[i].part.x) << i;
        EXPECT_EQ(glyphs[i]->y, recorder.calls[i].part.y) << i;
        EXPECT_EQ(glyphs[i]->width, recorder.calls[i].part.width) << i;
        EXPECT_EQ(glyphs[i]->height, recorder.calls[i].part.height) << i;
    }
    setDisplay(nullptr);
    font.drawText(0, 0, "A"); // no display: nothing, no crash
}

TEST_F(FontTest, DrawnTextLandsInTheMeasuredBoxAsTheGlyphOutlines)
{
    Presenter p;
    p.createBackBuffer(Rect{0, 0, 40, 20});
    p.setClip(nullptr);
    setDisplay(&p);
    const int32_t x0 = 5, y0 = 3;
    font.drawText(x0, y0, "Ab");
    const int32_t width = font.measure("Ab", 2);
    const Surface& back = p.backBuffer();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inBox = x >= x0 && x < x0 + width && y >= y0 && y < y0 + kLineHeight;
            // Each glyph is a frame: its outline is text, its inside empty.
            const int gx = x < x0 + 6 ? x - x0 : x - x0 - 6;
            const bool outline = inBox && (y == y0 || y == y0 + kLineHeight - 1 || gx == 0 || gx == 5);
            // Stored rows run bottom-up, so top-down row y is row 19 - y of the 20-row buffer.
            const uint8_t* px = back.pixelAddress(x, 19 - y);
            // (0 x 1 + c x 255) >> 8 for an opaque text pixel on black.
            const int want[3] = {outline ? 191 : 0, outline ? 202 : 0, outline ? 210 : 0};
            ASSERT_EQ(want[0], px[0]) << x << "," << y;
            ASSERT_EQ(want[1], px[1]) << x << "," << y;
            ASSERT_EQ(want[2], px[2]) << x << "," << y;
        }
    }
}

// ---------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    int32_t rectWidth;
    int32_t rectHeight;
    // 0 reports each line's width as first, 1 sets first to 0, 6 aligns right and bottom, 7
    // centres both ways.
    int alignment;
    std::string text;
    std::vector<LinePair> lines;
    // Expected return, the block's vertical offset in the rectangle: 100 high with two 10-high
    // lines gives 80 at the bottom and (100 - 20) / 2 = 40 centred.
    int32_t offset;
};

TEST_F(FontTest, LayoutBreaksBeforeTheSegmentThatReachesWidthMinus50)
{
    const std::string tenA = "aaaaaaaaaa "; // 63 wide, 11 characters
    // Trace of the 250 case: three tenA segments make 189, the last segment is 9 x 6 + 2 + 2 + 3 =
    // 61, and 189 + 61 = 250 reaches 300 - 50, so that segment opens a second line; when the very
    // first segment reaches the limit, an empty {0, 0} line comes before it.
    const LayoutCase cases[] = {
        {"empty text", 300, 100, 1, "", {}, 0},
        {"empty text, bottom", 300, 100, 6, "", {}, 100},
        {"empty text, centred", 300, 100, 7, "", {}, 50},
        {"fits", 100, 50, 0, "aaaaaaaa", {{48, 8}}, 0},
        {"one segment reaching width - 50", 100, 50, 0, "aaaaaaaa,", {{0, 0}, {50, 9}}, 0},
        {"one segment wider than the rectangle", 30, 50, 0, "aaaaaaaaaa", {{0, 0}, {60, 10}}, 0},
        {"line reaching 249 stays", 300, 50, 0, tenA + tenA + tenA + "aaaaaaaaa  ", {{249, 44}}, 0},
        {"line reaching 250 closes", 300, 50, 0, tenA + tenA + tenA + "aaaaaaaaa-, ",
         {{189, 33}, {61, 12}}, 0},
        {"trailing break characters count", 300, 50, 0, "a \t\r\n", {{9, 5}}, 0},
        {"line feed does not force a line", 1000, 50, 0, "ab\ncd", {{24, 5}}, 0},
        {"byte 182 never breaks", 60, 50, 0, "aa\xB6" "aa", {{0, 0}, {31, 5}}, 0},
        {"left", 300, 50, 1, tenA + tenA + tenA + "aaaaaaaaa-, ", {{0, 33}, {0, 12}}, 0},
        {"right and bottom", 300, 100, 6, tenA + tenA + tenA + "aaaaaaaaa-, ", {{111, 33}, {239, 12}}, 80},
        {"centred", 300, 100, 7, tenA + tenA + tenA + "aaaaaaaaa-, ", {{55, 33}, {119, 12}}, 40},
        {"centred, wider than the rectangle", 30, 100, 7, "aaaaaaaaaa", {{15, 0}, {-15, 10}}, 40},
        {"centred, taller than the rectangle", 30, 15, 7, "aaaaaaaaaa", {{15, 0}, {-15, 10}}, 0},
        {"centred, as tall as the rectangle", 30, 20, 7, "aaaaaaaaaa", {{15, 0}, {-15, 10}}, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LinePair> lines;
        // The rectangle starts at (5, 7), yet no expected value includes it: line starts and the
        // returned offset are relative to the rectangle.
        EXPECT_EQ(c.offset, font.layout(Rect{5, 7, c.rectWidth, c.rectHeight}, c.alignment, c.text.c_str(), lines));
        // Centring rounds down here: (300 - 189) / 2 = 55.5 gives 55, and a 20-high block in a
        // rectangle 15 or 20 high gets offset 0.
        EXPECT_EQ(c.lines, lines);
    }
}

TEST_F(FontTest, LayoutPlacesOnlyTheLinesItAppends)
{
    std::vector<LinePair> lines{{7, 3}};
    // layout appends to the vector rather than clearing it, and the entry already there keeps its
    // values.
    font.layout(Rect{0, 0, 100, 40}, 7, "abc", lines);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ((LinePair{7, 3}), lines[0]);
    EXPECT_EQ((LinePair{41, 3}), lines[1]); // (100 - 18) / 2
}

} // namespace
