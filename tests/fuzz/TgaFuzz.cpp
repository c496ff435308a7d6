// Loads arbitrary bytes as a TGA file into a surface that already holds a
// picture, then draws the result both ways, checking the reader's promises:
// a rejected file changes nothing, an accepted one has consistent sizes and
// holds the data's pixels followed by zeros where the data ends early.
#include "Surface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Surface s;
    s.create(3, 2, PixelFormat::Bgr24, false);
    std::memset(s.pixels(), 0x5A, 18);

    const bool loaded = s.loadTgaBytes(data, size);
    if (!loaded) {
        check(s.width() == 3 && s.height() == 2 && s.stride() == 9, "rejected file keeps the size");
        check(s.format() == PixelFormat::Bgr24, "rejected file keeps the format");
        for (int i = 0; i < 18; ++i)
            check(s.pixels()[i] == 0x5A, "rejected file keeps the pixels");
        return 0;
    }
    const size_t bytes = static_cast<size_t>(s.stride()) * s.height();
    check(s.stride() == s.width() * bytesPerPixel(s.format()), "unaligned rows");
    check(size >= 18, "a whole header");
    check(bytes <= kMaxTgaPixelBytes, "never a picture larger than the limit");
    check(s.hasPixels() == (bytes != 0), "a buffer exactly when there are pixels");
    const size_t present = std::min(size - 18, bytes);
    check(present == 0 || std::memcmp(s.pixels(), data + 18, present) == 0, "pixels straight from offset 18");
    static const uint8_t zeros[65536] = {};
    for (size_t at = present; at < bytes; at += sizeof zeros) {
        const size_t n = std::min(sizeof zeros, bytes - at);
        check(std::memcmp(s.pixels() + at, zeros, n) == 0, "pixels missing from the data are zero");
    }

    // Draw the picture onto a small back buffer at a position and part taken
    // from the data, so that clipping sees odd sizes too.
    Surface back;
    back.create(13, 11, PixelFormat::Bgr24, true);
    back.clear();
    const int32_t x = size > 4 ? static_cast<int8_t>(data[3]) : 0;
    const int32_t y = size > 5 ? static_cast<int8_t>(data[4]) : 0;
    back.blit(s, x, y, 0.5f);
    const Rect part{size > 6 ? data[5] % 8 : 0, size > 7 ? data[6] % 8 : 0, size > 8 ? data[7] % 16 : 1,
                    size > 9 ? data[8] % 16 : 1};
    const Rect clip{-2, 3, 9, 40};
    back.blitPart(s, y, x, part, 1.0f, &clip);
    return 0;
}
