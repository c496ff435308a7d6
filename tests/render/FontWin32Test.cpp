// Fonts rendered by the system: the faces in use resolve to the expected
// font, their atlases hold legible characters, and text drawn through the
// presenter stays inside its measured box.
#include "Font.h"
#include "Presenter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct FontUse {
    const char* face;
    int32_t points;
    Colour colour;
};

const FontUse kFonts[] = {
    {"Verdana", 7, Colour(211, 203, 192, 255)},
    {"MS Sans Serif", 7, Colour(230, 215, 189, 255)},
    {"Arial", 8, Colour(211, 203, 192, 204)},
};

// A font made as setup makes its own (same height, character set, quality
// and pitch), selected into the screen's context.
class ScreenFont {
public:
    ScreenFont(const char* face, int32_t points, int32_t set) : screen_(GetDC(nullptr))
    {
        const int height = -MulDiv(points, GetDeviceCaps(screen_, LOGPIXELSY), 72);
        font_ = CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, static_cast<DWORD>(set),
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, face);
        previous_ = SelectObject(screen_, font_);
    }
    ~ScreenFont()
    {
        SelectObject(screen_, previous_);
        DeleteObject(font_);
        ReleaseDC(nullptr, screen_);
    }
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    // The face the system actually chose.
    std::string face() const
    {
        char name[LF_FACESIZE] = {};
        GetTextFaceA(screen_, LF_FACESIZE, name);
        return name;
    }
    int32_t width(const char* text, size_t length) const
    {
        SIZE extent = {};
        GetTextExtentPoint32A(screen_, text, static_cast<int>(length), &extent);
        return extent.cx;
    }

private:
    HDC screen_;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// With fonts-liberation installed (scripts/bootstrap installs it), Wine maps
// every face in use to this one.
const char* const kResolvedFace = "Liberation Sans";

// Number of text pixels of a glyph in the atlas.
int inkOf(const Font& font, uint8_t c)
{
    const Glyph& g = font.glyph(c);
    int ink = 0;
    for (int row = g.y; row < g.y + g.height; ++row)
        for (int x = g.x; x < g.x + g.width; ++x)
            ink += font.atlas().pixelAddress(x, row)[3] != 0;
    return ink;
}

class SystemFont : public ::testing::TestWithParam<FontUse> {
protected:
    ~SystemFont() override { setDisplay(nullptr); }
};

// The face the system gives for the request, and setup's own font has that
// face's widths for every character: a font made with another face, size or
// character set, or not made at all, differs.
TEST_P(SystemFont, ResolvesToLiberationSans)
{
    const FontUse& use = GetParam();
    EXPECT_EQ(kResolvedFace, ScreenFont(use.face, use.points, charset()).face());

    Font font;
    ASSERT_TRUE(font.create(use.face, use.points, use.colour, false));
    const ScreenFont expected(kResolvedFace, use.points, charset());
    for (int c = Font::kFirstChar; c <= 255; ++c) {
        const char text = static_cast<char>(c);
        ASSERT_EQ(expected.width(&text, 1), font.glyph(static_cast<uint8_t>(c)).width) << "character " << c;
    }
    EXPECT_GT(font.glyph('W').width, font.glyph('i').width);
}

TEST_P(SystemFont, AtlasHoldsLegibleCharacters)
{
    const FontUse& use = GetParam();
    Font font;
    ASSERT_TRUE(font.create(use.face, use.points, use.colour, false));
    // 7 and 8 points are 9 and 11 pixels of character height at 96 dpi.
    EXPECT_GE(font.lineHeight(), use.points == 7 ? 9 : 11);
    EXPECT_LE(font.lineHeight(), 20);
    for (int c = 33; c < 127; ++c) {
        const Glyph& g = font.glyph(static_cast<uint8_t>(c));
        EXPECT_GT(g.width, 0) << static_cast<char>(c);
        EXPECT_EQ(font.lineHeight(), g.height) << static_cast<char>(c);
        EXPECT_GT(inkOf(font, static_cast<uint8_t>(c)), 0) << static_cast<char>(c);
        EXPECT_LE(g.x + g.width, 256);
        EXPECT_GE(g.y, 0);
    }
    EXPECT_GT(font.glyph(' ').width, 0);
    EXPECT_EQ(0, inkOf(font, ' '));
    // Every text pixel carries the colour with the colour's opacity.
    const Glyph& m = font.glyph('M');
    bool found = false;
    for (int x = m.x; x < m.x + m.width && !found; ++x) {
        for (int row = m.y; row < m.y + m.height && !found; ++row) {
            const uint8_t* p = font.atlas().pixelAddress(x, row);
            if (p[3] != 0) {
                EXPECT_EQ(use.colour.blueByte(), p[0]);
                EXPECT_EQ(use.colour.greenByte(), p[1]);
                EXPECT_EQ(use.colour.redByte(), p[2]);
                EXPECT_EQ(use.colour.alphaByte(), p[3]);
                found = true;
            }
        }
    }
    EXPECT_TRUE(found);
}

// The text's width is the system's own width of the string, and everything
// drawn lies within the measured box.
TEST_P(SystemFont, DrawnTextStaysInTheMeasuredBox)
{
    const FontUse& use = GetParam();
    Font font;
    ASSERT_TRUE(font.create(use.face, use.points, Colour(255, 255, 255, 255), false));
    const char* text = "Installation folder: C:\\Games\\Ventralis 100%";
    const int32_t width = font.measure(text, std::strlen(text));

    EXPECT_EQ(ScreenFont(use.face, use.points, charset()).width(text, std::strlen(text)), width);

    Presenter p;
    p.createBackBuffer(Rect{0, 0, 400, 40});
    p.setClip(nullptr);
    setDisplay(&p);
    const int32_t x0 = 7, y0 = 11;
    font.drawText(x0, y0, text);
    const Surface& back = p.backBuffer();
    int inside = 0;
    for (int y = 0; y < back.height(); ++y) {
        for (int x = 0; x < back.width(); ++x) {
            const uint8_t* px = back.pixelAddress(x, back.height() - 1 - y);
            if (px[0] == 0 && px[1] == 0 && px[2] == 0)
                continue;
            ASSERT_TRUE(x >= x0 && x < x0 + width && y >= y0 && y < y0 + font.lineHeight()) << x << "," << y;
            EXPECT_EQ(254, px[0]); // (0 x 1 + 255 x 255) >> 8
            ++inside;
        }
    }
    EXPECT_GT(inside, 100);
}

INSTANTIATE_TEST_SUITE_P(FontsInUse, SystemFont, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<FontUse>& info) {
                             std::string name = info.param.face;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// The character set decides which characters the upper bytes are: byte 0xC0
// is a Latin capital in the East European set and a Cyrillic one in the
// Russian set.
TEST(SystemFontCharset, UpperBytesFollowTheCharacterSet)
{
    const int32_t saved = charset();
    Font eastEuropean, russian;
    setCharset(238);
    ASSERT_TRUE(eastEuropean.create("Arial", 8, Colour(255, 255, 255, 255), false));
    setCharset(204);
    ASSERT_TRUE(russian.create("Arial", 8, Colour(255, 255, 255, 255), false));
    setCharset(saved);
    EXPECT_GT(inkOf(eastEuropean, 0xC0), 0);
    EXPECT_GT(inkOf(russian, 0xC0), 0);
    // Same glyph for plain ASCII, a different one for 0xC0.
    EXPECT_EQ(eastEuropean.glyph('A').width, russian.glyph('A').width);
    EXPECT_EQ(inkOf(eastEuropean, 'A'), inkOf(russian, 'A'));
    const bool sameC0 = eastEuropean.glyph(0xC0).width == russian.glyph(0xC0).width &&
                        inkOf(eastEuropean, 0xC0) == inkOf(russian, 0xC0);
    EXPECT_FALSE(sameC0);
}

} // namespace
