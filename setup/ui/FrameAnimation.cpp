#include "FrameAnimation.h"

#include "Control.h"
#include "UiPlatform.h"

namespace {

// A fade lasts six seconds.
constexpr float kFadePerMillisecond = 0.00016666666f;

void setAlpha(Picture* slide, float alpha)
{
    if (slide != nullptr)
        slide->alpha = alpha;
}

} // namespace

void FrameAnimation::reset(const Frames& slides)
{
    frames = slides;
    frameIndex = 0;
    current = next = frames[0];
    fading = false;
    for (int i = 0; i < kFrameCount; ++i)
        setAlpha(frames[i], i == 0 ? 1.0f : 0.0f);
}

double FrameAnimation::step(double p)
{
    const uint32_t now = uiPlatform().milliseconds();
    if (p * 10.0 - frameIndex >= 1.0) {
        // Values of 1 and above all mean the last slide; the cap keeps the
        // conversion defined for any progress.
        const double tenth = p * 10.0;
        frameIndex = tenth < kFrameCount ? static_cast<int32_t>(tenth) : kFrameCount;
        switchTime = now;
        if (frameIndex >= kFrameCount) {
            current = next = frames[kFrameCount - 1];
            fading = false;
        } else {
            current = next;
            next = frames[frameIndex];
            fading = true;
        }
        // The last change is a cut, not a fade.
        if (p >= double{0.99f})
            fading = false;
        // A fade cut short leaves its outgoing slide part-way; only the
        // two slides of the new change may stay visible.
        for (Picture* slide : frames) {
            if (slide != current && slide != next)
                setAlpha(slide, 0.0f);
        }
    }
    if (p >= 1.0)
        p = 1.0;

    if (!fading) {
        setAlpha(current, 0.0f);
        setAlpha(next, 1.0f);
        return p;
    }
    const float t = static_cast<float>(now - switchTime) * kFadePerMillisecond;
    if (t <= 1.0f) {
        setAlpha(current, 1.0f - t);
        setAlpha(next, t);
    } else {
        fading = false;
        setAlpha(current, 0.0f);
        setAlpha(next, 1.0f);
    }
    return p;
}
