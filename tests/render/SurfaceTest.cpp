// Surfaces: strides, the two blending rules, clipping, and the TGA reader's
// acceptance rules (from memory and from files).
#include "Surface.h"
#include "TempFile.h"
#include "TgaBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Three channels in stored order, blue first; plain ints let the tables below be written without
// casts, and the test narrows them to bytes when it writes pixels.
struct Bgr {
    int b, g, r;
};

// Fills every byte with a pattern so that unchanged and changed bytes differ.
void fillPattern(Surface& s, int seed)
{
    // Walks stride × height bytes, so row padding gets the pattern too and any write to it shows
    // up. The i / 251 term breaks the 256-byte period of i × 7: with seed 1, byte 0 holds 1 but
    // byte 256 holds 1 + 1792 + 1, which wraps to 2.
    uint8_t* p = s.pixels();
    for (size_t i = 0; i < static_cast<size_t>(s.stride()) * s.height(); ++i)
        p[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
}

// Snapshot of stride × height bytes, padding included, so equal snapshots mean not even padding
// changed; a surface without pixels gives an empty vector instead of reading through a null
// pointer.
std::vector<uint8_t> bytesOf(const Surface& s)
{
    const uint8_t* p = s.pixels();
    return p ? std::vector<uint8_t>(p, p + static_cast<size_t>(s.stride()) * s.height()) : std::vector<uint8_t>{};
}

// ---------------------------------------------------------------------------

struct StrideCase {
    uint16_t width;
    PixelFormat format;
    bool align;
    // Expected row size in bytes: width × bytes per pixel, rounded up to a multiple of four only
    // when align is set.
    uint16_t stride;
};

// Worked rows from the table: 5 Bgr24 pixels are 15 bytes, padded to 16; 550 are 1650, padded to
// 1652; 4 Bgr24 pixels are already 12; Bgra32 rows are whole multiples of four, so align changes
// nothing there; width 0 gives stride 0.
TEST(Surface, StrideIsPackedOrPaddedToFourBytes)
{
    const StrideCase cases[] = {
        {3, PixelFormat::Bgr24, false, 9},   {3, PixelFormat::Bgr24, true, 12}, {1, PixelFormat::Bgr24, true, 4},
        {4, PixelFormat::Bgr24, true, 12},   {5, PixelFormat::Bgr24, true, 16}, {550, PixelFormat::Bgr24, true, 1652},
        {3, PixelFormat::Bgra32, false, 12}, {3, PixelFormat::Bgra32, true, 12}, {0, PixelFormat::Bgr24, true, 0},
    };
    for (const StrideCase& c : cases) {
        Surface s;
        s.create(c.width, 2, c.format, c.align);
        EXPECT_EQ(c.stride, s.stride()) << c.width << " align " << c.align;
        EXPECT_EQ(c.width, s.width());
        EXPECT_EQ(2, s.height());
        // The last pixel of the upper row: one stride in, then its column.
        if (c.width > 0) {
            // pixelAddress(x, y) is expected to be pixels + y × stride + x × bytes per pixel, with
            // y counting stored rows from the start of the buffer.
            EXPECT_EQ(s.pixels() + c.stride + (c.width - 1) * bytesPerPixel(c.format), s.pixelAddress(c.width - 1, 1));
        }
    }
}

// The stride is a 16-bit value and cannot hold 80000; instead of a wrapped stride, create is
// expected to leave width, stride and pixels all empty.
TEST(Surface, RowTooWideForASixteenBitStrideGivesAnEmptySurface)
{
    Surface s;
    s.create(20000, 2, PixelFormat::Bgra32, false); // 80000 bytes per row
    EXPECT_EQ(0, s.width());
    EXPECT_EQ(0, s.stride());
    EXPECT_FALSE(s.hasPixels());
}

TEST(Surface, ClearZeroesAndRecreatingTheSameSizeKeepsTheBuffer)
{
    Surface s;
    s.create(5, 3, PixelFormat::Bgr24, true);
    fillPattern(s, 1);
    const uint8_t* before = s.pixels();
    s.create(4, 4, PixelFormat::Bgr24, false); // 12 x 4 = 16 x 3 bytes
    // The 5 × 3 aligned buffer and the 4 × 4 packed one both need 48 bytes, and the same address
    // is expected even though width, height and alignment all differ.
    EXPECT_EQ(before, s.pixels());
    s.clear();
    // fillPattern with seed 1 left no zero among these 48 bytes (1 + 7i never reaches 256 for i
    // below 48), so each byte shows that clear reached it.
    EXPECT_EQ(std::vector<uint8_t>(48, 0), bytesOf(s));
}

// ---------------------------------------------------------------------------

struct BlendCase {
    const char* name;
    PixelFormat sourceFormat;
    Bgr dest;
    Bgr source;
    int sourceAlpha; // Bgra32 only
    // Strength passed to blit, from 0 to 1.
    float alpha;
    Bgr expected;
};

TEST(Surface, BlendingRules)
{
    // The expected values follow two integer rules. A Bgr24 source gives (dest × int((1 − alpha) ×
    // 256) + src × int(alpha × 256)) >> 8; at 0.3 the weights are 179 and 76, so 200 and 100 give
    // 43400 >> 8 = 169, and as the weights sum to 255, 255 drops to 254. A Bgra32 source gives a =
    // (srcAlpha × int(alpha × 256)) >> 8, then (dest × (256 − a) + src × a) >> 8; alpha 128 at 0.5
    // gives a = 64, and 10 and 200 give 14720 >> 8 = 57.
    const BlendCase cases[] = {
        {"transparent pixel", PixelFormat::Bgra32, {10, 20, 30}, {200, 100, 50}, 0, 1.0f, {10, 20, 30}},
        {"opaque pixel, full strength", PixelFormat::Bgra32, {10, 20, 30}, {200, 100, 50}, 255, 1.0f, {199, 99, 49}},
        {"white on white stays white", PixelFormat::Bgra32, {255, 255, 255}, {255, 255, 255}, 255, 1.0f, {255, 255, 255}},
        {"half pixel at half strength", PixelFormat::Bgra32, {10, 20, 30}, {200, 100, 50}, 128, 0.5f, {57, 40, 35}},
        {"tiny strength has weight 0", PixelFormat::Bgra32, {10, 20, 30}, {200, 100, 50}, 255, 0.001f, {10, 20, 30}},
        {"average", PixelFormat::Bgr24, {10, 20, 30}, {200, 100, 51}, 0, 0.5f, {105, 60, 40}},
        {"full strength copies", PixelFormat::Bgr24, {10, 20, 30}, {200, 100, 51}, 0, 1.0f, {200, 100, 51}},
        {"zero strength keeps", PixelFormat::Bgr24, {10, 20, 30}, {200, 100, 51}, 0, 0.0f, {10, 20, 30}},
        {"weights 179 and 76", PixelFormat::Bgr24, {200, 200, 255}, {100, 100, 255}, 0, 0.3f, {169, 169, 254}},
        {"tiny strength still darkens", PixelFormat::Bgr24, {200, 100, 1}, {0, 0, 0}, 0, 1e-6f, {199, 99, 0}},
    };
    // For tiny strengths the two rules part: under Bgr24, 1e-6 leaves the destination weight at
    // int(0.999999 × 256) = 255 and the source weight at 0, so 200 becomes 199 and 1 becomes 0;
    // under Bgra32, 0.001 gives int(0.256) = 0, so a = 0 and the destination keeps its exact
    // value.
    for (const BlendCase& c : cases) {
        Surface dest;
        // Aligned, so the single 3-byte pixel is followed by one padding byte in a 4-byte row.
        dest.create(1, 1, PixelFormat::Bgr24, true);
        uint8_t* d = dest.pixels();
        d[0] = static_cast<uint8_t>(c.dest.b);
        d[1] = static_cast<uint8_t>(c.dest.g);
        d[2] = static_cast<uint8_t>(c.dest.r);
        d[3] = 0xEE; // row padding: never touched
        Surface source;
        // Unpadded source of 3 or 4 bytes, depending on the format.
        source.create(1, 1, c.sourceFormat, false);
        uint8_t* s = source.pixels();
        s[0] = static_cast<uint8_t>(c.source.b);
        s[1] = static_cast<uint8_t>(c.source.g);
        s[2] = static_cast<uint8_t>(c.source.r);
        // Only the Bgra32 source has a fourth byte, the per-pixel alpha its rule reads.
        if (c.sourceFormat == PixelFormat::Bgra32)
            s[3] = static_cast<uint8_t>(c.sourceAlpha);
        // blit returns true in every case here, including those that leave the pixel as it was, so
        // a true result does not by itself mean a change.
        EXPECT_TRUE(dest.blit(source, 0, 0, c.alpha)) << c.name;
        EXPECT_EQ(c.expected.b, d[0]) << c.name;
        EXPECT_EQ(c.expected.g, d[1]) << c.name;
        EXPECT_EQ(c.expected.r, d[2]) << c.name;
        EXPECT_EQ(0xEE, d[3]) << c.name;
    }
}

// Both source formats drawn onto a Bgra32 destination: blit and blitPart are expected to return
// false and leave every destination byte as it was.
TEST(Surface, PairsWithoutARuleDrawNothing)
{
    for (PixelFormat from : {PixelFormat::Bgr24, PixelFormat::Bgra32}) {
        Surface dest, source;
        dest.create(4, 4, PixelFormat::Bgra32, false);
        source.create(2, 2, from, false);
        fillPattern(dest, 3);
        fillPattern(source, 90);
        const std::vector<uint8_t> before = bytesOf(dest);
        EXPECT_FALSE(dest.blit(source, 0, 0, 1.0f));
        EXPECT_FALSE(dest.blitPart(source, 0, 0, Rect{0, 0, 1, 1}, 1.0f));
        EXPECT_EQ(before, bytesOf(dest));
    }
}

// ---------------------------------------------------------------------------
// Clipping, checked against a per-pixel model in top-down coordinates.

constexpr uint16_t kDestWidth = 550;
// The destination is 550 × 6 Bgr24 pixels, aligned: 1650 bytes of pixels and 2 of padding per row.
constexpr uint16_t kDestHeight = 6;
constexpr uint16_t kSourceWidth = 101; // odd: unpadded rows of 303 or 404 bytes
// Four rows, so y = 4 leaves two of them visible and y = −3 leaves one.
constexpr uint16_t kSourceHeight = 4;

// One clipping scenario: where the source goes in top-down destination coordinates, the optional
// part and clip, the expected return value and, for plain copies, how many columns change.
struct ClipCase {
    const char* name;
    // Top-down destination position of the drawn part's top-left pixel; int32 so the table can
    // reach both extremes.
    int32_t x, y;
    // Draw through blitPart with sourceRect instead of through blit.
    bool part;
    Rect sourceRect; // stored-row form, when `part`
    // Pass clip to the call; otherwise the call gets a null pointer.
    bool clipped;
    // Clip rectangle in top-down destination coordinates; it may reach outside the surface or have
    // zero or negative size.
    Rect clip;
    // Expected return value of blit or blitPart.
    bool result;
    int changedColumns; // -1: not checked
};

// The return value is not symmetric: a source wholly right of or below the visible area returns
// true with nothing drawn, while one wholly left or above returns false, as does an invalid part;
// clips that cover nothing still return true. Worked counts: at x = 530 the source spans 530 to
// 630, the clip starting at 540 and the surface ending at 549 leave 10 columns; the part placed at
// x = −2 keeps 3 of its 5 columns; the clip from 100 to 102 meets the 101-pixel source only in
// column 100.
const ClipCase kClipCases[] = {
    {"inside", 10, 1, false, {}, false, {}, true, 101},
    {"x = -10 loses ten columns", -10, 0, false, {}, false, {}, true, 91},
    {"x = 500 is cut to 50 columns", 500, 2, false, {}, false, {}, true, 50},
    {"cut at the bottom", 0, 4, false, {}, false, {}, true, 101},
    {"cut at the top", 0, -3, false, {}, false, {}, true, 101},
    {"wholly right", 550, 0, false, {}, false, {}, true, 0},
    {"wholly below", 0, 6, false, {}, false, {}, true, 0},
    {"right edge on the left clip edge", -101, 0, false, {}, false, {}, false, 0},
    {"wholly left", -400, 0, false, {}, false, {}, false, 0},
    {"bottom edge on the top clip edge", 0, -4, false, {}, false, {}, false, 0},
    {"far right", INT32_MAX, 0, false, {}, false, {}, true, 0},
    {"far left", INT32_MIN, INT32_MIN, false, {}, false, {}, false, 0},
    {"inside a clip", 0, 0, false, {}, true, {20, 1, 30, 2}, true, 30},
    {"clip reaching past the surface", 530, -2, false, {}, true, {540, -5, 100, 100}, true, 10},
    {"clip of width 0", 0, 0, false, {}, true, {20, 1, 0, 3}, true, 0},
    {"clip of negative height", 0, 0, false, {}, true, {0, 3, 100, -2}, true, 0},
    {"clip wholly left of the surface", 0, 0, false, {}, true, {-300, 0, 200, 6}, true, 0},
    {"part", 3, 3, true, {10, 1, 5, 2}, false, {}, true, 5},
    {"part cut left and top", -2, -1, true, {10, 1, 5, 2}, false, {}, true, 3},
    {"part cut by a clip", 0, 0, true, {0, 0, 101, 4}, true, {100, 2, 3, 9}, true, 1},
    {"part reaching past its source", 0, 0, true, {90, 0, 20, 1}, false, {}, false, 0},
    {"part below its source", 0, 0, true, {0, 3, 5, 2}, false, {}, false, 0},
    {"part of negative width", 0, 0, true, {5, 0, -1, 1}, false, {}, false, 0},
    {"empty part", 0, 0, true, {5, 1, 0, 0}, false, {}, false, 0},
};

// Stored rows run bottom-up, so top-down row r is stored row height − 1 − r: on the 6-row
// destination, row 0 is stored row 5.
const uint8_t* topDown(const Surface& s, int x, int row)
{
    return s.pixelAddress(x, s.height() - 1 - row);
}

// Draws one case, then checks every destination pixel against a model of the expected result and
// the row padding against an untouched copy. The ASSERT macros end only this function, so the
// caller's loop goes on with the next case.
void runClipCase(const ClipCase& c, PixelFormat sourceFormat, float alpha)
{
    SCOPED_TRACE(c.name);
    Surface dest, source;
    dest.create(kDestWidth, kDestHeight, PixelFormat::Bgr24, true);
    source.create(kSourceWidth, kSourceHeight, sourceFormat, false);
    fillPattern(dest, 5);
    fillPattern(source, 111);
    Surface original;
    original.create(kDestWidth, kDestHeight, PixelFormat::Bgr24, true);
    // Byte-for-byte copy, padding included; both surfaces are created alike, so their strides
    // match.
    std::copy(dest.pixels(), dest.pixels() + dest.stride() * dest.height(), original.pixels());

    // Without a clip the call receives a null pointer, and the model below uses the surface bounds
    // in its place.
    const Rect* clip = c.clipped ? &c.clip : nullptr;
    const bool result = c.part ? dest.blitPart(source, c.x, c.y, c.sourceRect, alpha, clip)
                               : dest.blit(source, c.x, c.y, alpha, clip);
    EXPECT_EQ(c.result, result);

    // The part in top-down terms: its top row is the stored row y + height - 1.
    const Rect part = c.part ? c.sourceRect : Rect{0, 0, kSourceWidth, kSourceHeight};
    // The model's own version of the part checks the cases expect: a part outside its source or of
    // negative size draws nothing, which the model gets by marking no pixel covered.
    const bool validPart = part.x >= 0 && part.y >= 0 && part.width >= 0 && part.height >= 0 &&
                           part.x + part.width <= kSourceWidth && part.y + part.height <= kSourceHeight;
    const Rect bounds{0, 0, kDestWidth, kDestHeight};
    const Rect cl = c.clipped ? c.clip : bounds;
    // Source weight out of 256: 0.375 gives 96, 0.625 gives 160 and 1.0 gives 256.
    const int weight = static_cast<int>(alpha * 256);
    std::vector<bool> columnChanged(kDestWidth, false);
    for (int dy = 0; dy < kDestHeight; ++dy) {
        for (int dx = 0; dx < kDestWidth; ++dx) {
            // 64-bit so that dx − c.x cannot overflow when c.x is INT32_MIN or INT32_MAX.
            const int64_t px = int64_t{dx} - c.x, py = int64_t{dy} - c.y;
            // The clip's far edges are summed in 64 bits too; each pixel is tested against the
            // clip here and against the surface through the loop bounds.
            const bool inClip = dx >= cl.x && dx < int64_t{cl.x} + cl.width && dy >= cl.y && dy < int64_t{cl.y} + cl.height;
            const bool covered = validPart && inClip && px >= 0 && px < part.width && py >= 0 && py < part.height;
            const uint8_t* was = topDown(original, dx, dy);
            const uint8_t* now = topDown(dest, dx, dy);
            for (int ch = 0; ch < 3; ++ch) {
                int expected = was[ch];
                if (covered) {
                    // Top-down row py of the part is stored row part.y + part.height − 1 − py: the
                    // part {10, 1, 5, 2} has its top row in stored row 2.
                    const uint8_t* s = source.pixelAddress(static_cast<int>(part.x + px),
                                                           static_cast<int>(part.y + part.height - 1 - py));
                    if (sourceFormat == PixelFormat::Bgr24) {
                        // At 0.375 the destination weight is int(0.625 × 256) = 160 and the source
                        // weight 96.
                        expected = (was[ch] * static_cast<int>((1 - alpha) * 256) + s[ch] * weight) >> 8;
                    } else {
                        // The source pixel's own alpha scaled by the strength; min caps the
                        // blended sum at 255.
                        const int a = (s[3] * weight) >> 8;
                        expected = std::min(255, (was[ch] * (256 - a) + s[ch] * a) >> 8);
                    }
                }
                ASSERT_EQ(expected, now[ch]) << "pixel " << dx << "," << dy << " channel " << ch;
            }
            // A column counts only when a covered pixel in it actually changed.
            if (covered && std::equal(was, was + 3, now) == false)
                columnChanged[dx] = true;
        }
    }
    // Row padding stays as it was.
    for (int row = 0; row < kDestHeight; ++row) {
        // Bytes 1650 and 1651 of each row, past the 550 × 3 pixel bytes.
        for (int i = kDestWidth * 3; i < dest.stride(); ++i)
            ASSERT_EQ(original.pixels()[row * dest.stride() + i], dest.pixels()[row * dest.stride() + i]);
    }
    // Counts are checked only for full-strength Bgr24 copies; under a blend a covered pixel can
    // keep its value, for example a Bgra32 pixel whose alpha byte is 0.
    if (c.changedColumns >= 0 && alpha == 1.0f && sourceFormat == PixelFormat::Bgr24) {
        EXPECT_EQ(c.changedColumns, std::count(columnChanged.begin(), columnChanged.end(), true));
    }
}

// Every clipping case as a full-strength Bgr24 copy, the only run in which the column counts are
// checked.
TEST(Surface, ClippingCopy)
{
    for (const ClipCase& c : kClipCases)
        runClipCase(c, PixelFormat::Bgr24, 1.0f);
}

// The same cases under the Bgr24 rule at 0.375 and the Bgra32 rule at 1.0 and 0.625, so clipping
// and both blending rules are checked together.
TEST(Surface, ClippingBlendsWithBothRules)
{
    for (const ClipCase& c : kClipCases) {
        runClipCase(c, PixelFormat::Bgr24, 0.375f);
        runClipCase(c, PixelFormat::Bgra32, 1.0f);
        runClipCase(c, PixelFormat::Bgra32, 0.625f);
    }
}

TEST(Surface, EmptySourceDrawsNothing)
{
    Surface dest, empty;
    dest.create(8, 8, PixelFormat::Bgr24, true);
    fillPattern(dest, 9);
    const std::vector<uint8_t> before = bytesOf(dest);
    EXPECT_FALSE(dest.blit(empty, 2, 2, 1.0f));
    // Wholly right of the 8-pixel surface, the same empty source gives true, matching the clipping
    // cases where such a position returns true.
    EXPECT_TRUE(dest.blit(empty, 20, 2, 1.0f)); // wholly outside
    EXPECT_EQ(before, bytesOf(dest));
}

// ---------------------------------------------------------------------------
// The TGA reader.

TEST(Tga, StoredRowsAreTheFileRowsInOrder)
{
    // 3 × 2 pixels of 24 bits: an 18-byte header, then 18 pixel bytes counting up 40, 41 and so
    // on.
    const std::string file = tgaFile(3, 2, 24, 40);
    Surface s;
    ASSERT_TRUE(s.loadTgaBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    EXPECT_EQ(3, s.width());
    EXPECT_EQ(2, s.height());
    // Rows are stored unpadded: 3 × 3 = 9 bytes.
    EXPECT_EQ(9, s.stride());
    EXPECT_EQ(PixelFormat::Bgr24, s.format());
    // Pixel bytes are kept as they stand in the file, so the snapshot equals everything after the
    // 18-byte header.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 18, file.end()), bytesOf(s));
    // Stored row 1 begins at pixel byte 9, which holds 40 + 9.
    EXPECT_EQ(40 + 9, *s.pixelAddress(0, 1)); // second row in the file is stored row 1
}

// Image type 3 at 24 or 32 bits is read like type 2: the same format choice and the pixel bytes
// unchanged.
TEST(Tga, GreyImagesOfColourDepthReadAsColour)
{
    for (uint8_t bits : {24, 32}) {
        const std::string file = tgaFile(2, 2, bits, 7, 3);
        Surface s;
        ASSERT_TRUE(s.loadTgaBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
        EXPECT_EQ(bits == 32 ? PixelFormat::Bgra32 : PixelFormat::Bgr24, s.format());
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 18, file.end()), bytesOf(s));
    }
}

TEST(Tga, TrailingBytesAfterThePixelsAreIgnored)
{
    // Eight pixel bytes followed by 17 more, which must neither fail the load nor enlarge the
    // surface.
    const std::string file = tgaFile(2, 1, 32) + "TRUEVISION-XFILE.";
    Surface s;
    ASSERT_TRUE(s.loadTgaBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    EXPECT_EQ(8u, bytesOf(s).size());
}

struct RejectCase {
    const char* name;
    std::string bytes;
};

// Header byte 1 holds the colour-map type and byte 2 the image type, so rle switches to type 10
// and mapFlag puts a colour-map flag on type 2. Sizes: 16383 × 65535 × 4 is about 4.3 billion
// bytes, 4096 × 4097 × 4 is one row over the 4096 × 4096 × 4 accepted below, and 20000 × 4 = 80000
// does not fit a 16-bit stride.
std::vector<RejectCase> rejectCases()
{
    std::string rle = tgaFile(2, 2, 24);
    rle[2] = 10;
    std::string mapped = tgaHeader(1, 1, 2, 2, 8) + std::string(3 * 256 + 4, '\x01');
    std::string mapFlag = tgaFile(2, 2, 24);
    mapFlag[1] = 1;
    return {
        {"run-length true colour", rle},
        {"colour-mapped", mapped},
        {"colour map on a true-colour type", mapFlag},
        {"16 bits", tgaFile(2, 2, 16)},
        {"8-bit grey", tgaFile(2, 2, 8, 1, 3)},
        {"no image data type", tgaFile(2, 2, 24, 1, 0)},
        {"empty", ""},
        {"header cut short", tgaFile(2, 2, 24).substr(0, 17)},
        {"header only, declaring gigabytes", tgaHeader(0, 2, 16383, 65535, 32)},
        {"one row more than the largest picture", tgaHeader(0, 2, 4096, 4097, 32)},
        {"rows too wide for a 16-bit stride", tgaFile(20000, 1, 32)},
    };
}

// A 4 × 1 24-bit picture of 12 bytes is loaded first; each bad input, from memory and again from a
// file, must fail and leave size, stride, format and bytes as they were.
TEST(Tga, RejectedFilesKeepThePreviousPicture)
{
    const std::string good = tgaFile(4, 1, 24, 200);
    for (const RejectCase& c : rejectCases()) {
        for (bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromFile ? " (file)" : " (memory)"));
            Surface s;
            ASSERT_TRUE(s.loadTgaBytes(reinterpret_cast<const uint8_t*>(good.data()), good.size()));
            const std::vector<uint8_t> before = bytesOf(s);
            if (fromFile) {
                // Holds the bad bytes as a file on disk for loadTga to read by path.
                TempFile file(c.bytes);
                EXPECT_FALSE(s.loadTga(file.path()));
            } else {
                EXPECT_FALSE(s.loadTgaBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
            }
            EXPECT_EQ(4, s.width());
            EXPECT_EQ(1, s.height());
            EXPECT_EQ(12, s.stride());
            EXPECT_EQ(PixelFormat::Bgr24, s.format());
            EXPECT_EQ(before, bytesOf(s));
        }
    }
}

// A file that ends before its declared pixels do still shows: the pixels it
// holds, then zeros, whatever the surface held before.
struct ShortCase {
    const char* name;
    uint16_t width, height;
    uint8_t bits;
    size_t present; // pixel bytes left in the file
};

// At 24 bits a 4-pixel row is 12 bytes: 17 stops 5 bytes into the second row and 35 is one byte
// short of 36. At 32 bits, 16 ends the first row exactly and 7 stops inside the second 4-byte
// pixel.
const ShortCase kShortCases[] = {
    {"header only", 4, 3, 24, 0},
    {"cut inside the second row", 4, 3, 24, 12 + 5},
    {"cut at the end of a row", 4, 3, 32, 16},
    {"cut inside a pixel", 3, 2, 32, 7},
    {"one byte missing", 4, 3, 24, 35},
};

// Each cut file is loaded from memory and from disk, onto an empty surface, onto a picture of the
// same size and onto one of another size; every time the result must be the bytes the file holds
// followed by zeros.
TEST(Tga, AShortFileLoadsWithTheMissingPixelsZero)
{
    for (const ShortCase& c : kShortCases) {
        const std::string whole = tgaFile(c.width, c.height, c.bits, 0x40);
        const std::string cut = tgaCut(whole, c.present);
        // Declared pixel bytes, for example 4 × 3 × 3 = 36.
        const size_t bytes = whole.size() - 18;
        std::vector<uint8_t> expected(whole.begin() + 18, whole.end());
        // Everything from the first absent byte on is expected zero, including the rest of a pixel
        // cut in the middle.
        std::fill(expected.begin() + static_cast<ptrdiff_t>(c.present), expected.end(), uint8_t{0});
        // Held before: nothing; a picture of the same size, whose buffer a
        // reader could keep and only partly overwrite; one of another size.
        const std::string before[] = {"", tgaFile(c.width, c.height, c.bits, 0xA0), tgaFile(2, 2, 32, 0x90)};
        for (const std::string& held : before) {
            for (bool fromFile : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (fromFile ? " (file)" : " (memory)") + ", held " +
                             std::to_string(held.size()) + " bytes");
                Surface s;
                if (!held.empty()) {
                    ASSERT_TRUE(s.loadTgaBytes(reinterpret_cast<const uint8_t*>(held.data()), held.size()));
                }
                if (fromFile) {
                    TempFile file(cut);
                    ASSERT_TRUE(s.loadTga(file.path()));
                } else {
                    ASSERT_TRUE(s.loadTgaBytes(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()));
                }
                EXPECT_EQ(c.width, s.width());
                EXPECT_EQ(c.height, s.height());
                // Unpadded, as for every loaded picture here: 4 × 24 / 8 = 12.
                EXPECT_EQ(c.width * c.bits / 8, s.stride());
                EXPECT_EQ(c.bits == 32 ? PixelFormat::Bgra32 : PixelFormat::Bgr24, s.format());
                // The size is asserted first so that the byte comparison below lines up.
                ASSERT_EQ(bytes, bytesOf(s).size());
                EXPECT_EQ(expected, bytesOf(s));
            }
        }
    }
}

TEST(Tga, AShortPictureDrawsBlackWhereItsPixelsAreMissing)
{
    // A 24-bit background of two rows whose upper row is missing from the
    // file, drawn over the last frame: the lower row shows, the upper is black.
    const std::string cut = tgaCut(tgaFile(2, 2, 24, 0x30), 6);
    Surface background;
    ASSERT_TRUE(background.loadTgaBytes(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()));
    Surface frame;
    frame.create(2, 2, PixelFormat::Bgr24, true);
    fillPattern(frame, 200);
    // Full strength, so the background's bytes are copied, zeros included.
    ASSERT_TRUE(frame.blit(background, 0, 0, 1.0f));
    // Stored row 0, the first row of the file, keeps its six bytes from 0x30; row 1 came out zero
    // and is drawn as zero over the pattern, not skipped.
    EXPECT_EQ((std::vector<uint8_t>{0x30, 0x31, 0x32, 0x33, 0x34, 0x35}),
              std::vector<uint8_t>(frame.pixelAddress(0, 0), frame.pixelAddress(0, 0) + 6));
    EXPECT_EQ(std::vector<uint8_t>(6, 0), std::vector<uint8_t>(frame.pixelAddress(0, 1), frame.pixelAddress(0, 1) + 6));
}

// 4096 × 4096 × 4 bytes is exactly kMaxTgaPixelBytes, and a header alone declaring it still loads,
// with every byte zero.
TEST(Tga, TheLargestPictureLoadsFromItsHeaderAlone)
{
    const std::string header = tgaHeader(0, 2, 4096, 4096, 32);
    Surface s;
    ASSERT_TRUE(s.loadTgaBytes(reinterpret_cast<const uint8_t*>(header.data()), header.size()));
    EXPECT_EQ(kMaxTgaPixelBytes, static_cast<size_t>(s.stride()) * s.height());
    const uint8_t* p = s.pixels();
    EXPECT_TRUE(std::all_of(p, p + kMaxTgaPixelBytes, [](uint8_t b) { return b == 0; }));
}

TEST(Tga, FileAndMemoryReadTheSame)
{
    const std::string bytes = tgaFile(5, 3, 32, 77);
    TempFile file(bytes);
    Surface fromFile, fromMemory;
    ASSERT_TRUE(fromFile.loadTga(file.path()));
    ASSERT_TRUE(fromMemory.loadTgaBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // 5 × 4 = 20, unpadded.
    EXPECT_EQ(20, fromFile.stride());
    EXPECT_EQ(bytesOf(fromMemory), bytesOf(fromFile));
    // A failed load from a path that does not exist leaves the picture as the earlier file load
    // made it.
    EXPECT_FALSE(fromFile.loadTga(file.path() + ".missing"));
    EXPECT_EQ(bytesOf(fromMemory), bytesOf(fromFile));
}

// setImage with true records the path and returns true without reading pixels; the first blit that
// uses the picture reads them and then draws.
TEST(Tga, DeferredPictureLoadsOnFirstBlit)
{
    TempFile file(tgaFile(2, 2, 24, 50));
    Surface picture;
    EXPECT_TRUE(picture.setImage(file.path(), true));
    EXPECT_EQ(file.path(), picture.fileName());
    EXPECT_FALSE(picture.hasPixels());

    Surface dest;
    dest.create(2, 2, PixelFormat::Bgr24, true);
    dest.clear();
    EXPECT_TRUE(dest.blit(picture, 0, 0, 1.0f));
    ASSERT_TRUE(picture.hasPixels());
    // Stored row 0, first byte: the file's first pixel byte, 50.
    EXPECT_EQ(50, dest.pixelAddress(0, 0)[0]);

    Surface missing;
    EXPECT_FALSE(missing.setImage(file.path() + ".missing", false));
    EXPECT_FALSE(missing.hasPixels());
}

} // namespace
