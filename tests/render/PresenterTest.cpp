// The presenter's platform-free side: back buffer, bitmap descriptions, clip,
// drawing rules, logo loading and placement.
#include "Presenter.h"
#include "TempFile.h"
#include "TgaBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const Surface& s)
{
    // Copies stride times height bytes, so row padding is compared too, not just visible pixels.
    const uint8_t* p = s.pixels();
    return std::vector<uint8_t>(p, p + static_cast<size_t>(s.stride()) * s.height());
}

// A solid picture.
void makeSolid(Surface& s, uint16_t w, uint16_t h, PixelFormat format, uint8_t value, uint8_t alpha = 255)
{
    s.create(w, h, format, false);
    const int bytes = bytesPerPixel(format);
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = s.pixelAddress(x, row);
            // The first three bytes, blue, green and red, all get the value; a fourth byte, alpha,
            // exists only in 4-byte formats.
            std::memset(p, value, 3);
            if (bytes == 4)
                p[3] = alpha;
        }
    }
}

// Pixel in top-down back-buffer coordinates.
const uint8_t* at(const Presenter& p, int x, int y)
{
    // The back buffer stores rows bottom-up, so top-down row y is stored row height - 1 - y.
    return p.backBuffer().pixelAddress(x, p.backBuffer().height() - 1 - y);
}

TEST(Presenter, ProgramWideDisplayIsEmptyUntilSet)
{
    // Passes only if no earlier test left a display set; every test here that sets one resets it.
    EXPECT_EQ(nullptr, display());
    setDisplay(&presenter());
    EXPECT_EQ(&presenter(), display());
    setDisplay(nullptr);
}

TEST(Presenter, BackBufferIsBlackAlignedAndDescribed)
{
    Presenter p;
    p.createBackBuffer(Rect{237, 164, 550, 440});
    const Surface& back = p.backBuffer();
    EXPECT_EQ(550, back.width());
    EXPECT_EQ(440, back.height());
    // 550 x 3 = 1650 bytes, rounded up to the next multiple of 4, gives 1652; the padding must be
    // zero as well.
    EXPECT_EQ(1652, back.stride());
    EXPECT_EQ(PixelFormat::Bgr24, back.format());
    EXPECT_EQ(std::vector<uint8_t>(1652 * 440, 0), bytesOf(back));
    EXPECT_EQ(237, p.destination().x);
    EXPECT_EQ(164, p.destination().y);

    // Index LogoCount, one past the logos, describes the back buffer rather than a logo.
    const BitmapHeader& h = p.bitmapHeader(Presenter::LogoCount);
    EXPECT_EQ(40u, h.size);
    EXPECT_EQ(550, h.width);
    EXPECT_EQ(440, h.height); // positive: bottom-up rows
    EXPECT_EQ(1, h.planes);
    EXPECT_EQ(24, h.bitCount);
    EXPECT_EQ(0u, h.compression);
    EXPECT_EQ(0u, h.sizeImage);
    EXPECT_EQ(0, h.xPelsPerMeter);
    EXPECT_EQ(0u, h.clrUsed);
}

TEST(Presenter, NegativeOffsetsPlaceTheFramePartlyOutside)
{
    Presenter p;
    // 550 - 2 x 25 = 500 and 440 - 2 x 20 = 400.
    p.createBackBuffer(Rect{-25, -20, 550, 440}); // work area of 500 x 400
    EXPECT_EQ(-25, p.destination().x);
    EXPECT_EQ(-20, p.destination().y);
    EXPECT_EQ(550, p.backBuffer().width());
}

TEST(Presenter, ZeroAlphaDrawsNothingButATinyAlphaStillBlends)
{
    Presenter p;
    p.createBackBuffer(Rect{0, 0, 8, 4});
    p.setClip(nullptr);
    Surface white, black, opaque;
    makeSolid(white, 8, 4, PixelFormat::Bgr24, 200);
    makeSolid(black, 8, 4, PixelFormat::Bgr24, 0);
    makeSolid(opaque, 8, 4, PixelFormat::Bgra32, 0, 255);
    p.drawImage(white, 0, 0, 1.0f);
    const std::vector<uint8_t> drawn = bytesOf(p.backBuffer());

    // Zero alpha leaves every byte unchanged, for both the whole-image and the partial call.
    p.drawImage(black, 0, 0, 0.0f);
    p.drawImagePart(black, 0, 0, Rect{0, 0, 8, 4}, 0.0f);
    EXPECT_EQ(drawn, bytesOf(p.backBuffer()));

    p.drawImage(opaque, 0, 0, 1e-6f); // integer weight 0: unchanged
    EXPECT_EQ(drawn, bytesOf(p.backBuffer()));

    p.drawImage(black, 0, 0, 1e-6f); // the destination weight is 255 of 256
    // Green 200 times 255, shifted right by 8, is 51000 >> 8 = 199, so the 3-byte black source
    // still darkens the background.
    EXPECT_EQ(199, at(p, 3, 2)[1]);
}

TEST(Presenter, ClipLimitsDrawingUntilReset)
{
    Presenter p;
    p.createBackBuffer(Rect{0, 0, 30, 20});
    Surface grey;
    makeSolid(grey, 30, 20, PixelFormat::Bgr24, 90);
    const Rect r{5, 4, 10, 6};
    p.setClip(&r);
    EXPECT_EQ(5, p.clip().x);
    EXPECT_EQ(6, p.clip().height);
    // Drawn from (-3, -3), the picture covers the clip and is cut to it; containsInclusive with
    // width 9 and height 5 names the same x 5 to 14, y 4 to 9 as the 10 x 6 clip.
    p.drawImage(grey, -3, -3, 1.0f);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(containsInclusive(Rect{5, 4, 9, 5}, x, y) ? 90 : 0, at(p, x, y)[0]) << x << "," << y;

    p.setClip(nullptr);
    // A null clip resets it to the whole back buffer, 30 x 20.
    EXPECT_EQ(30, p.clip().width);
    EXPECT_EQ(20, p.clip().height);
    p.drawImagePart(grey, 0, 0, Rect{0, 0, 30, 20}, 1.0f);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(90, at(p, x, y)[2]);
}

// attachDisplay clips to the window-sized buffer that attach makes, and the
// content-sized buffer comes after: the old clip must not reach past it.
TEST(Presenter, ClipLeftFromALargerBackBufferStaysInside)
{
    Presenter p;
    p.createBackBuffer(Rect{0, 0, 1024, 768});
    p.setClip(nullptr);
    p.createBackBuffer(Rect{237, 164, 550, 440});
    Surface big;
    makeSolid(big, 600, 500, PixelFormat::Bgr24, 77);
    // The 600 x 500 picture at (500, 400) reaches past the 550 x 440 buffer and should land only
    // in x 500 to 549, y 400 to 439; the checks sample its last pixel and the column just left of
    // it.
    p.drawImage(big, 500, 400, 1.0f);
    EXPECT_EQ(77, at(p, 549, 439)[0]);
    EXPECT_EQ(0, at(p, 499, 439)[0]);
}

TEST(Presenter, LogoPlacementAgainstTheDisplay)
{
    TempFile left(tgaFile(8, 4, 24));
    TempFile middle(tgaFile(200, 60, 24));
    TempFile right(tgaFile(12, 10, 24));
    Presenter p;
    ASSERT_TRUE(p.loadLogo(Presenter::LogoLeft, left.path()));
    ASSERT_TRUE(p.loadLogo(Presenter::LogoMiddle, middle.path()));
    ASSERT_TRUE(p.loadLogo(Presenter::LogoRight, right.path()));
    // Logos sit on the bottom edge: middle at (1280 - 200) / 2 = 540 and 1024 - 60 = 964, left at
    // x 0, right at 1280 - 12 = 1268.
    const std::array<Point, Presenter::LogoCount> at = p.logoPositions(1280, 1024);
    EXPECT_EQ(540, at[Presenter::LogoMiddle].x);
    EXPECT_EQ(964, at[Presenter::LogoMiddle].y);
    EXPECT_EQ(0, at[Presenter::LogoLeft].x);
    EXPECT_EQ(1020, at[Presenter::LogoLeft].y);
    EXPECT_EQ(1268, at[Presenter::LogoRight].x);
    EXPECT_EQ(1014, at[Presenter::LogoRight].y);

    // Creating a back buffer leaves the logo descriptions at the size and depth of their pictures.
    p.createBackBuffer(Rect{0, 0, 10, 10});
    EXPECT_EQ(200, p.bitmapHeader(Presenter::LogoMiddle).width);
    EXPECT_EQ(60, p.bitmapHeader(Presenter::LogoMiddle).height);
    EXPECT_EQ(24, p.bitmapHeader(Presenter::LogoMiddle).bitCount);
    EXPECT_EQ(12, p.bitmapHeader(Presenter::LogoRight).width);
}

// The system receives logo rows of 3 x width bytes under a 24-bit
// description, which must be whole 4-byte units.
TEST(Presenter, LogosThatCannotBeHandedOverAsTheyAreStayEmpty)
{
    TempFile good(tgaFile(8, 2, 24));
    // 32-bit pixels, a 24-bit row of 6 x 3 = 18 bytes, and 16-bit pixels each fail, while 8 x 3 =
    // 24 passes.
    const std::string cases[] = {tgaFile(8, 2, 32), tgaFile(6, 2, 24), tgaFile(8, 2, 16)};
    for (const std::string& bytes : cases) {
        TempFile bad(bytes);
        Presenter p;
        ASSERT_TRUE(p.loadLogo(Presenter::LogoLeft, good.path()));
        // A failed load also empties the logo loaded just before into the same slot.
        EXPECT_FALSE(p.loadLogo(Presenter::LogoLeft, bad.path()));
        EXPECT_FALSE(p.logo(Presenter::LogoLeft).hasPixels());
        EXPECT_EQ(0, p.logo(Presenter::LogoLeft).width());
    }
    Presenter p;
    ASSERT_TRUE(p.loadLogo(Presenter::LogoRight, good.path()));
    // A missing file empties the slot the same way.
    EXPECT_FALSE(p.loadLogo(Presenter::LogoRight, good.path() + ".missing"));
    EXPECT_FALSE(p.logo(Presenter::LogoRight).hasPixels());
}

} // namespace
