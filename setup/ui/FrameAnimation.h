// The slide show of the unpacking: ten pictures, one per tenth of the
// progress, cross-fading over six seconds whenever the progress enters a new
// tenth. The slides are ordinary Picture children of a screen drawn in index
// order; only their alpha is set here, and a slide at alpha 0 is not drawn.
#pragma once

#include <array>
#include <cstdint>

class Picture;

class FrameAnimation {
public:
    static constexpr int kFrameCount = 10;
    using Frames = std::array<Picture*, kFrameCount>;

    // Slide 0 shown at alpha 1, every other slide at 0, no fade running.
    void reset(const Frames& slides);
    // Once per frame with the progress (a fraction 0..1); returns it held to
    // at most 1. Clock: uiPlatform().milliseconds(). Does nothing to the
    // slides before the first reset.
    double step(double progress);

    Frames frames{};
    int32_t frameIndex = 0;
    Picture* current = nullptr;
    Picture* next = nullptr;
    uint32_t switchTime = 0;
    bool fading = false;
};
