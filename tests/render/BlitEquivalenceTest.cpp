// The fast blits against the reference rules: random scenes (fixed seeds)
// over sizes, placements, clips, parts, opacities and per-pixel alphas must
// give the same result and the same bytes on both paths.
#include "Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Random = std::mt19937;

// Both bounds are inclusive.
int uniform(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Opacities at the edges of the weight conversion: exact 0 and 1, weights of
// 0 with a keep below 256, values outside [0, 1] and NaN, and random ones.
float opacity(Random& random)
{
    // Twelve entries: picks 0 to 11 come from here and picks 12 to 15 are uniform in [0, 1), so
    // three draws in four hit an edge value.
    static const float table[] = {0.0f, 1.0f, 1.0f, 1e-9f, 0.003f, 1.0f / 256, 0.5f, 0.999f, 0.99999994f,
                                  1.5f, -0.25f, NAN};
    const int pick = uniform(random, 0, 15);
    if (pick < 12)
        return table[pick];
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

// Pixel alphas in runs, so that whole groups are transparent or opaque, the
// edges between runs fall anywhere and transparent runs reach row ends.
void fillPixels(Surface& s, Random& random)
{
    // Every byte up to stride × height is random, row padding included. For Bgra32 the loop then
    // steps through the alpha bytes at offsets 3, 7, 11 and so on, with runs that carry across row
    // ends.
    uint8_t* p = s.pixels();
    const size_t size = static_cast<size_t>(s.stride()) * s.height();
    for (size_t i = 0; i < size; ++i)
        p[i] = static_cast<uint8_t>(random());
    if (s.format() != PixelFormat::Bgra32)
        return;
    int alpha = 0;
    for (size_t i = 3, run = 0; i < size; i += 4, --run) {
        if (run == 0) {
            static const int alphas[] = {0, 0, 255, 255, 1, 128, -1};
            // -1 stands for a fresh random alpha on every pixel of the run. Transparent runs last
            // up to 40 pixels and the others up to 12.
            alpha = alphas[uniform(random, 0, 6)];
            run = static_cast<size_t>(uniform(random, 1, alpha == 0 ? 40 : 12));
        }
        p[i] = static_cast<uint8_t>(alpha >= 0 ? alpha : uniform(random, 0, 255));
    }
}

// Copies the whole buffer including padding, so the padding must match as well; a surface without
// pixels gives an empty vector.
std::vector<uint8_t> bytesOf(const Surface& s)
{
    const uint8_t* p = s.pixels();
    return p ? std::vector<uint8_t>(p, p + static_cast<size_t>(s.stride()) * s.height()) : std::vector<uint8_t>{};
}

TEST(BlitEquivalence, FastPathMatchesReferenceOnRandomScenes)
{
    // Fixed seeds make each failing scene repeatable from the seed in the trace.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Random random(seed);
        // Now and then a row wide enough for many groups and a partial one.
        const bool wide = uniform(random, 0, 7) == 0;
        const auto destWidth = static_cast<uint16_t>(wide ? uniform(random, 100, 560) : uniform(random, 1, 40));
        const auto destHeight = static_cast<uint16_t>(uniform(random, 1, 16));
        Surface fast, reference, source;
        fast.create(destWidth, destHeight, PixelFormat::Bgr24, uniform(random, 0, 1) == 1);
        // The reference is created from fast's stride, so both share one layout. The raw copy
        // below and the byte comparison depend on that.
        reference.create(destWidth, destHeight, PixelFormat::Bgr24, fast.stride() != destWidth * 3);
        fillPixels(fast, random);
        std::copy(fast.pixels(), fast.pixels() + static_cast<size_t>(fast.stride()) * destHeight, reference.pixels());

        const PixelFormat format = uniform(random, 0, 3) == 0 ? PixelFormat::Bgr24 : PixelFormat::Bgra32;
        const int maxWidth = wide ? destWidth + 8 : 48;
        // Width or height may be 0, so empty sources are covered.
        source.create(static_cast<uint16_t>(uniform(random, 0, maxWidth)), static_cast<uint16_t>(uniform(random, 0, 20)),
                      format, uniform(random, 0, 1) == 1);
        fillPixels(source, random);

        // Placements run from fully left of or above the destination to 4 pixels past its far
        // edge.
        const int x = uniform(random, -source.width() - 4, destWidth + 4);
        const int y = uniform(random, -source.height() - 4, destHeight + 4);
        const float alpha = opacity(random);
        Rect clip;
        const bool clipped = uniform(random, 0, 1) == 1;
        if (clipped)
            clip = Rect{uniform(random, -8, destWidth + 4), uniform(random, -8, destHeight + 4),
                        uniform(random, -4, destWidth + 12), uniform(random, -4, destHeight + 12)};
        Rect part;
        const bool isPart = uniform(random, 0, 1) == 1;
        if (isPart) {
            // Parts always lie within the source and may have zero width or height.
            part.x = uniform(random, 0, source.width());
            part.y = uniform(random, 0, source.height());
            part.width = uniform(random, 0, source.width() - part.x);
            part.height = uniform(random, 0, source.height() - part.y);
        }

        std::ostringstream scene;
        scene << "seed " << seed << ": " << destWidth << "x" << destHeight << " stride " << fast.stride() << ", "
              << (format == PixelFormat::Bgra32 ? "32" : "24") << "-bit " << source.width() << "x" << source.height()
              << " at (" << x << ", " << y << ") alpha " << alpha;
        if (clipped)
            scene << " clip (" << clip.x << ", " << clip.y << ", " << clip.width << ", " << clip.height << ")";
        if (isPart)
            scene << " part (" << part.x << ", " << part.y << ", " << part.width << ", " << part.height << ")";
        SCOPED_TRACE(scene.str());

        const Rect* clipArg = clipped ? &clip : nullptr;
        const bool fastResult = isPart ? fast.blitPart(source, x, y, part, alpha, clipArg, BlendPath::Fast)
                                       : fast.blit(source, x, y, alpha, clipArg, BlendPath::Fast);
        const bool referenceResult = isPart
                                         ? reference.blitPart(source, x, y, part, alpha, clipArg, BlendPath::Reference)
                                         : reference.blit(source, x, y, alpha, clipArg, BlendPath::Reference);
        // Both the reported result and every destination byte must agree.
        ASSERT_EQ(fastResult, referenceResult);
        ASSERT_EQ(bytesOf(fast), bytesOf(reference));
    }
}

// One row that ends where both buffers end, so that the sanitizer sees any
// read or write past a row; every width covers every partial group.
TEST(BlitEquivalence, RowsEndingAtTheBufferEnd)
{
    // One-row surfaces with no padding, so each row ends at the last byte of its buffer; widths 1
    // to 40 reach every partial group.
    for (uint16_t width = 1; width <= 40; ++width) {
        for (const int alpha : {0, 128, 255}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", alpha " + std::to_string(alpha));
            Surface source, fast, reference;
            source.create(width, 1, PixelFormat::Bgra32, false);
            fast.create(width, 1, PixelFormat::Bgr24, false);
            reference.create(width, 1, PixelFormat::Bgr24, false);
            for (uint16_t x = 0; x < width; ++x) {
                uint8_t* p = source.pixelAddress(x, 0);
                // Blue rises by 40 per pixel and wraps past 255; the destination gets a grey of x
                // × 9 + 100 on all three channels.
                p[0] = static_cast<uint8_t>(x * 40);
                p[1] = 200;
                p[2] = 7;
                p[3] = static_cast<uint8_t>(alpha);
                std::fill(fast.pixelAddress(x, 0), fast.pixelAddress(x, 0) + 3, static_cast<uint8_t>(x * 9 + 100));
            }
            // One stride is the whole one-row buffer, so the reference starts as an exact copy of
            // fast.
            std::copy(fast.pixels(), fast.pixels() + fast.stride(), reference.pixels());
            ASSERT_TRUE(fast.blit(source, 0, 0, 1.0f, nullptr, BlendPath::Fast));
            ASSERT_TRUE(reference.blit(source, 0, 0, 1.0f, nullptr, BlendPath::Reference));
            ASSERT_EQ(bytesOf(fast), bytesOf(reference));
        }
    }
}

} // namespace
