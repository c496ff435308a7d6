// The main menu's frame as the benchmarks compose it: the 24-bit background,
// a 32-bit highlighted item and a 32-bit overlay, with a plain copy of the
// back buffer to compare against.
//
// Overlays:
// - Logo: the main menu's own, a 550 x 97 logo with a glow, modelled on the
//   demo skin's picture (45 % of it transparent, 10 % opaque, the rest partly
//   covering);
// - Dense: a full-size overlay blending every pixel with a varied alpha, the
//   worst a skin can ask for;
// - Sparse: full-size but transparent except a 200 x 120 corner.
#pragma once

#include "Surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace frame_model {

constexpr uint16_t kWidth = 550;
constexpr uint16_t kHeight = 440;

// The main menu's highlight pictures: 215 x 21 at y = 318 for the first item.
constexpr uint16_t kItemWidth = 215;
constexpr uint16_t kItemHeight = 21;
constexpr int32_t kItemY = 318;

inline void fill(Surface& s, uint32_t multiplier, uint32_t divisor)
{
    const size_t size = static_cast<size_t>(s.stride()) * s.height();
    for (size_t i = 0; i < size; ++i)
        s.pixels()[i] = static_cast<uint8_t>(i * multiplier + i / divisor);
}

enum class Overlay { Logo, Dense, Sparse };

constexpr uint16_t kLogoHeight = 97;

// Nine lit letters across the middle, drawn as 4-pixel strokes around their
// boxes, with a glow: alpha 255 on a stroke, falling to 0 over 12 pixels
// away from it, inside the letters and around them.
inline uint8_t logoAlpha(int x, int y)
{
    constexpr int kLeft = 52, kLetter = 38, kGap = 12, kTop = 26, kBottom = 70, kStroke = 4, kGlow = 12;
    int nearest = kGlow;
    for (int letter = 0; letter < 9; ++letter) {
        const int left = kLeft + letter * (kLetter + kGap);
        const int right = left + kLetter - 1;
        const int dx = x < left ? left - x : (x > right ? x - right : 0);
        const int dy = y < kTop ? kTop - y : (y > kBottom ? y - kBottom : 0);
        int distance = std::max(dx, dy);
        if (distance == 0) {
            const int depth = std::min(std::min(x - left, right - x), std::min(y - kTop, kBottom - y));
            distance = std::max(0, depth - kStroke + 1);
        }
        nearest = std::min(nearest, distance);
    }
    return static_cast<uint8_t>(nearest == 0 ? 255 : (kGlow - nearest) * 255 / kGlow);
}

struct Frame {
    Surface back, background, item, overlay;
    std::vector<uint8_t> copy;
    explicit Frame(Overlay kind)
    {
        back.create(kWidth, kHeight, PixelFormat::Bgr24, true);
        back.clear();
        background.create(kWidth, kHeight, PixelFormat::Bgr24, false);
        item.create(kItemWidth, kItemHeight, PixelFormat::Bgra32, false);
        overlay.create(kWidth, kind == Overlay::Logo ? kLogoHeight : kHeight, PixelFormat::Bgra32, false);
        fill(background, 31, 977);
        fill(item, 13, 101);
        fill(overlay, 17, 311);
        if (kind == Overlay::Logo) {
            for (uint16_t row = 0; row < overlay.height(); ++row)
                for (uint16_t x = 0; x < kWidth; ++x)
                    overlay.pixelAddress(x, row)[3] = logoAlpha(x, row);
        }
        if (kind == Overlay::Sparse) {
            for (uint16_t row = 0; row < kHeight; ++row)
                for (uint16_t x = 0; x < kWidth; ++x)
                    if (row < kHeight - 120 || x >= 200)
                        overlay.pixelAddress(x, row)[3] = 0;
        }
        copy.resize(static_cast<size_t>(back.stride()) * back.height());
    }
    void compose(float backgroundAlpha, BlendPath path)
    {
        back.blit(background, 0, 0, backgroundAlpha, nullptr, path);
        back.blit(item, 0, kItemY, 1.0f, nullptr, path);
        back.blit(overlay, 0, 0, 1.0f, nullptr, path);
    }
    void copyBack()
    {
        std::memcpy(copy.data(), back.pixels(), copy.size());
    }
};

} // namespace frame_model
