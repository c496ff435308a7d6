// The slide cross-fade: which slides are visible at which alpha as the
// progress passes tenths and the clock runs, including a clock that wraps.
#include "UiTestSupport.h"

#include "FrameAnimation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each slide starts at alpha 0 with a solid colour of its own. reset() makes slide 0 the only
// visible one, and SetUp must call it after the slides exist.
class FrameAnimationTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (int i = 0; i < FrameAnimation::kFrameCount; ++i) {
            auto slide = std::make_unique<Picture>();
            slide->rect = Rect{4, 110, 542, 161};
            slide->alpha = 0.0f;
            fillSolid(*slide, 8, 4, Bgr{static_cast<uint8_t>(20 * i), 100, 200});
            slides[i] = root.addChild(std::move(slide));
        }
        animation.reset(slides);
    }

    // (index, alpha) of every slide the presenter draws: alpha exactly 0 is
    // skipped.
    std::vector<std::pair<int, float>> shown() const
    {
        std::vector<std::pair<int, float>> result;
        for (int i = 0; i < FrameAnimation::kFrameCount; ++i)
            if (slides[i]->alpha != 0.0f)
                result.emplace_back(i, slides[i]->alpha);
        return result;
    }

    // Sets the clock before stepping, so the fade timing uses ms; it returns what step() returns,
    // which is the progress held at 1.
    double stepAt(uint32_t ms, double progress)
    {
        platform.now = ms;
        return animation.step(progress);
    }

    using Shown = std::vector<std::pair<int, float>>;

    Control root;
    FrameAnimation::Frames slides{};
    FrameAnimation animation;
};

TEST_F(FrameAnimationTest, ResetShowsTheFirstSlideOnly)
{
    slides[4]->alpha = 0.3f;
    animation.fading = true;
    animation.reset(slides);
    EXPECT_EQ((Shown{{0, 1.0f}}), shown());
    EXPECT_EQ(0, animation.frameIndex);
    EXPECT_FALSE(animation.fading);
    // Nothing moves while the progress stays within the first tenth.
    EXPECT_EQ(0.05, stepAt(50000, 0.05));
    EXPECT_EQ((Shown{{0, 1.0f}}), shown());
}

TEST_F(FrameAnimationTest, EnteringTheNextTenthFadesOverSixSecondsAlsoAcrossAClockWrap)
{
    for (uint32_t start : {1000u, 0xFFFFF000u}) {
        SCOPED_TRACE(start);
        animation.reset(slides);
        stepAt(start - 500, 0.05);
        // Entering the next tenth starts a 6000 ms fade. The wrapped start still measures 3000 ms
        // at start + 3000, because the difference is unsigned.
        stepAt(start, 0.15);
        EXPECT_TRUE(animation.fading);
        EXPECT_EQ((Shown{{0, 1.0f}}), shown());
        stepAt(start + 3000, 0.15);
        EXPECT_EQ((Shown{{0, 0.5f}, {1, 0.5f}}), shown());
        stepAt(start + 6000, 0.18);
        EXPECT_EQ((Shown{{1, 1.0f}}), shown());
        stepAt(start + 6001, 0.18);
        EXPECT_FALSE(animation.fading);
        EXPECT_EQ((Shown{{1, 1.0f}}), shown());
    }
}

TEST_F(FrameAnimationTest, AJumpOverTenthsFadesStraightToTheReachedSlide)
{
    stepAt(0, 0.12);
    stepAt(7000, 0.12);
    ASSERT_EQ((Shown{{1, 1.0f}}), shown());
    // 0.35 skips tenths 2 and the ones after it. The fade goes from the slide fully shown, 1,
    // straight to slide 3.
    stepAt(8000, 0.35);
    EXPECT_EQ(3, animation.frameIndex);
    EXPECT_EQ(slides[1], animation.current);
    EXPECT_EQ(slides[3], animation.next);
    stepAt(11000, 0.35);
    EXPECT_EQ((Shown{{1, 0.5f}, {3, 0.5f}}), shown());
}

TEST_F(FrameAnimationTest, ATenthPassedDuringAFadeLeavesAtMostTwoSlidesVisible)
{
    stepAt(0, 0.15);
    // A new tenth during a fade shows the incoming slide 1 in full, hides slide 0, and restarts
    // the fade from 3000 towards slide 2.
    stepAt(3000, 0.25); // slide 0 was half faded out
    EXPECT_EQ((Shown{{1, 1.0f}}), shown());
    stepAt(4500, 0.25);
    // 1500 of 6000 ms gives 0.25.
    EXPECT_EQ((Shown{{1, 0.75f}, {2, 0.25f}}), shown());
}

TEST_F(FrameAnimationTest, TheLastChangesAreCutsAndProgressIsHeldAtOne)
{
    struct Case {
        const char* name;
        double progress;
        double returned;
        int slide;
    };
    // A progress of float 0.99 or more cuts straight to slide 9 with no fade. The returned
    // progress is held at 1, including for infinity.
    const Case cases[] = {
        {"0.995 reaches the tenth slide", 0.995, 0.995, 9},
        {"0.99 as a float is the first cut", double{0.99f}, double{0.99f}, 9},
        {"one", 1.0, 1.0, 9},
        {"beyond one", 1.7, 1.0, 9},
        {"infinite", std::numeric_limits<double>::infinity(), 1.0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animation.reset(slides);
        stepAt(0, 0.85);
        // 0.85 falls in the ninth tenth, so the fade targets slide 8.
        stepAt(3000, 0.85); // mid-fade from slide 0 to slide 8
        EXPECT_EQ(c.returned, stepAt(3001, c.progress));
        EXPECT_FALSE(animation.fading);
        EXPECT_EQ((Shown{{c.slide, 1.0f}}), shown());
    }

    // Just below the float 0.99 the ninth tenth still fades.
    animation.reset(slides);
    stepAt(0, 0.989);
    EXPECT_TRUE(animation.fading);
}

TEST_F(FrameAnimationTest, BeforeAResetNoSlideIsTouched)
{
    // A screen shown without an installation start (the resumed additional
    // install) still steps its animation.
    FrameAnimation fresh;
    platform.now = 100;
    EXPECT_EQ(0.5, fresh.step(0.5));
    EXPECT_EQ(1.0, fresh.step(1.5));
    // fresh was never reset, so slide 0 keeps the full alpha that the fixture's reset gave it.
    EXPECT_EQ((Shown{{0, 1.0f}}), shown());
}

TEST_F(FrameAnimationTest, SlidesDrawOlderFirstWithTheirAlpha)
{
    // 0.25 jumps from slide 0 to slide 2, and at 3000 ms both are at half alpha.
    stepAt(0, 0.25);
    stepAt(3000, 0.25);
    root.draw();
    std::vector<std::pair<const Surface*, float>> drawn;
    // Calls with zero alpha are left out, so only the two fading slides remain, in draw order.
    for (const RecordingDisplay::Call& call : screen.calls)
        if (call.alpha != 0.0f)
            drawn.emplace_back(call.surface, call.alpha);
    const std::vector<std::pair<const Surface*, float>> expected{{slides[0], 0.5f}, {slides[2], 0.5f}};
    EXPECT_EQ(expected, drawn);
}

} // namespace
