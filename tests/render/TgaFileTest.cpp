// TGA files written by ImageMagick (see make_tga_fixtures.py) read back pixel
// for pixel as the pictures they were made from, also when cut short.
#include "Surface.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Folder of the fixtures, taken from a compile-time macro; each picture and its .rgba reference
// are read from it.
const std::string kFolder = KFR_TGA_FIXTURES;

// The whole file as bytes; a path that cannot be opened gives an empty vector, which the size
// checks then catch.
std::vector<uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares a TGA fixture with its .rgba twin, which holds four bytes per pixel in red, green,
// blue, alpha order, top row first. The surface stores rows bottom-up in blue, green, red order,
// so rows are flipped and red and blue swapped. A 32-bit picture must have at least one pixel that
// is not opaque, so that alpha is really tested.
void expectPicture(const std::string& name, PixelFormat format)
{
    SCOPED_TRACE(name);
    Surface s;
    ASSERT_TRUE(s.loadTga(kFolder + "/" + name + ".tga"));
    const std::vector<uint8_t> rgba = readAll(kFolder + "/" + name + ".rgba");
    const int bytes = bytesPerPixel(format);
    ASSERT_EQ(format, s.format());
    ASSERT_EQ(static_cast<size_t>(s.width()) * s.height() * 4, rgba.size());
    EXPECT_EQ(s.width() * bytes, s.stride());
    int alphaValues = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const uint8_t* want = &rgba[(static_cast<size_t>(y) * s.width() + x) * 4];
            const uint8_t* got = s.pixelAddress(x, s.height() - 1 - y); // rows stored bottom-up
            ASSERT_EQ(want[2], got[0]) << x << "," << y << " blue";
            ASSERT_EQ(want[1], got[1]) << x << "," << y << " green";
            ASSERT_EQ(want[0], got[2]) << x << "," << y << " red";
            if (bytes == 4) {
                ASSERT_EQ(want[3], got[3]) << x << "," << y << " alpha";
                alphaValues += want[3] != 255;
            }
        }
    }
    if (bytes == 4) {
        EXPECT_GT(alphaValues, 0); // the picture really has varied alpha
    }
}

TEST(TgaFile, TwentyFourBitLowerLeft)
{
    expectPicture("pic24", PixelFormat::Bgr24);
}

TEST(TgaFile, ThirtyTwoBitLowerLeft)
{
    expectPicture("pic32", PixelFormat::Bgra32);
}

// The same file broken off inside a row, loaded over the whole picture: the
// rows it still holds read as before, the rest is zero.
TEST(TgaFile, ABrokenOffCopyShowsItsRowsAndZerosForTheRest)
{
    for (const char* name : {"pic24", "pic32"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = readAll(kFolder + "/" + name + ".tga");
        Surface s;
        ASSERT_TRUE(s.loadTga(kFolder + "/" + name + ".tga"));
        const size_t stride = s.stride();
        // For 37 pixels at 24 bits the stride is 111: kept = 999 + 56 = 1055, which stops 56 bytes
        // into row 9, inside its 19th pixel; at 32 bits it is 1332 + 75 = 1407, 75 bytes into the
        // row.
        const size_t kept = 9 * stride + stride / 2 + 1; // inside row 9, and inside a pixel
        ASSERT_LT(18 + kept, whole.size());
        // The expected bytes come from the whole picture already loaded into the same surface.
        std::vector<uint8_t> expected(s.pixels(), s.pixels() + stride * s.height());
        std::fill(expected.begin() + static_cast<ptrdiff_t>(kept), expected.end(), uint8_t{0});

        TempFile cut(std::string(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(18 + kept)));
        ASSERT_TRUE(s.loadTga(cut.path()));
        EXPECT_EQ(37, s.width());
        EXPECT_EQ(23, s.height());
        EXPECT_EQ(expected, std::vector<uint8_t>(s.pixels(), s.pixels() + stride * s.height()));
    }
}

TEST(TgaFile, RunLengthColourMappedAndSixteenBitAreRejected)
{
    // Each fixture is loaded over the 37 × 23 32-bit picture, which must stay intact.
    for (const char* name : {"rle.tga", "palette.tga", "depth16.tga"}) {
        SCOPED_TRACE(name);
        Surface s;
        ASSERT_TRUE(s.loadTga(kFolder + "/pic32.tga"));
        std::vector<uint8_t> before(s.pixels(), s.pixels() + s.stride() * s.height());
        EXPECT_FALSE(s.loadTga(kFolder + "/" + name));
        EXPECT_EQ(PixelFormat::Bgra32, s.format());
        EXPECT_EQ(37, s.width());
        EXPECT_EQ(23, s.height());
        EXPECT_EQ(before, std::vector<uint8_t>(s.pixels(), s.pixels() + s.stride() * s.height()));
    }
}

} // namespace
