// The progress bar against a pixel model: the bar picture shows exactly on
// the columns 55 .. 55 + r - 1 of its rows, r being trunc(441 x p) rounded
// down to a multiple of 8, and the percentage text beside it.
#include "UiTestSupport.h"

#include "MediaFolder.h"
#include "ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr Bgr kBackground{30, 40, 50};
constexpr Bgr kBarColour{0, 180, 90};

TEST(ProgressPercentText, StartsAtOnePointOneAndStopsAtAHundred)
{
    struct Case {
        double progress;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "(1.1%)"},
        // 50.550001 with the sum in double precision; a float sum would
        // round to 50.549999 and show (50.5%).
        {0.5, "(50.6%)"},
        {double{0.1f}, "(11.0%)"},
        {0.999, "(99.9%)"},
        {1.0, "(100.0%)"},
        {2.0, "(100.0%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(c.text, progressPercentText(c.progress));
    }
}

class ProgressBarTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        writeFile(testMediaFolder() + "\\progress_bar.tga", tgaBytes(460, 30, kBarColour));
        bar = root.addChild(std::make_unique<ProgressBar>());
        bar->rect = Rect{55, 307, 441, 20};
        root.build();
        makeGridFont(bar->font);
    }

    // Columns of row y that show the bar, counted from the bar's left edge;
    // every other pixel of the back buffer must still be the background.
    int revealedColumns(int y) const
    {
        int columns = 0;
        while (columns < 550 - 55 && screen.pixel(55 + columns, y) == kBarColour)
            ++columns;
        return columns;
    }

    void expectOnlyBarRows(int revealed)
    {
        for (int y : {0, 306, 327, 439})
            for (int x : {0, 55, 300, 549})
                EXPECT_EQ(kBackground, screen.pixel(x, y)) << x << "," << y;
        for (int y : {307, 326})
            EXPECT_EQ(revealed, revealedColumns(y)) << "row " << y;
        if (revealed > 0)
            EXPECT_EQ(kBackground, screen.pixel(54, 315));
    }

    Control root;
    ProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, BuildLoadsTheBarPictureFromTheMediaFolder)
{
    EXPECT_EQ(460, bar->barImage.width());
    EXPECT_EQ("(1.1%)", bar->percentText); // a new bar holds 0
    EXPECT_EQ(0, bar->fillWidth);
    EXPECT_EQ(308, bar->percentX);
    EXPECT_EQ(282, bar->percentY);
}

TEST_F(ProgressBarTest, RevealsWholeStepsOfEightAndShowsThePercentage)
{
    struct Case {
        float progress;
        int fill;
        int revealed;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, 0, 0, "(1.1%)"},
        {0.01f, 4, 0, "(2.1%)"},
        {0.02f, 8, 8, "(3.1%)"},
        {0.5f, 220, 216, "(50.6%)"},
        {1.0f, 441, 440, "(100.0%)"},
        // Below 0 and NaN reveal nothing rather than a negative width.
        {-0.5f, 0, 0, "(1.1%)"},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0, "(1.1%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        screen.fill(kBackground);
        screen.calls.clear();
        bar->setValue(c.progress);
        EXPECT_EQ(c.fill, bar->fillWidth);
        EXPECT_EQ(307, bar->fillY);
        EXPECT_EQ(c.text, bar->percentText);
        EXPECT_FALSE(root.draw());
        expectOnlyBarRows(c.revealed);

        const std::vector<TextRun> runs = textRuns(screen, bar->font);
        ASSERT_EQ(1u, runs.size());
        EXPECT_EQ(c.text, runs[0].text);
        EXPECT_EQ(308, runs[0].x);
        EXPECT_EQ(282, runs[0].y);
        EXPECT_EQ(550, runs[0].clip.width) << "the clip is reset before the text";
    }
}

TEST_F(ProgressBarTest, EveryValueRevealsTheLargestMultipleOfEightNotPastTheValue)
{
    for (int step = 0; step <= 100; ++step) {
        const float p = static_cast<float>(step) / 100.0f;
        SCOPED_TRACE(p);
        screen.fill(kBackground);
        bar->setValue(p);
        root.draw();
        const int revealed = revealedColumns(315);
        EXPECT_EQ(0, revealed % 8);
        EXPECT_LE(revealed, 441.0 * p);
        EXPECT_GT(revealed + 8, std::floor(441.0 * p));
    }
}

TEST_F(ProgressBarTest, ABarWithoutItsPictureStillShowsTheText)
{
    std::remove((testMediaFolder() + "\\progress_bar.tga").c_str());
    Control other;
    ProgressBar* empty = other.addChild(std::make_unique<ProgressBar>());
    empty->rect = Rect{55, 307, 441, 20};
    empty->percentX = 0;
    other.build();
    makeGridFont(empty->font);
    screen.fill(kBackground);
    empty->setValue(0.5f);
    other.draw();
    expectOnlyBarRows(0);
    const std::vector<TextRun> runs = textRuns(screen, empty->font);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ("(50.6%)", runs[0].text);
    EXPECT_EQ(0, runs[0].x);
}

} // namespace
