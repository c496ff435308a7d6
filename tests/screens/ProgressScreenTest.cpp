// The progress screen built from test pictures: its layout, the title it
// asks the flow for, the slides it shows as the progress grows, and a
// progress written from another thread while frames are drawn.
#include "FlowRecorder.h"
#include "ProgramStrings.h"
#include "ProgressScreen.h"
#include "UiTestSupport.h"

#include "Button.h"
#include "HoverGroup.h"
#include "ProgressBar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Distinct solid colours, so a screen pixel shows which picture it came from.
constexpr Bgr kBackground{40, 30, 20};
constexpr Bgr kBarColour{0, 180, 90};
constexpr Bgr kHighlight{0, 220, 255};

// Slide i has 25 × i in its first channel, so the ten slides differ, from 0 up to 225 for slide 9.
Bgr slideColour(int index)
{
    return Bgr{static_cast<uint8_t>(25 * index), 90, 160};
}

// The window title may be set from both threads.
class TitleRecorder : public FlowRecorder {
public:
    // Counts every call under the lock, since setProgress reaches this from the test thread and
    // from the extraction thread.
    void setWindowTitle(const std::u16string& text) override
    {
        std::lock_guard<std::mutex> hold(lock);
        title = text;
        ++titles;
    }
    // Returns a copy taken under the lock, so the reader never sees a title half written.
    std::u16string lastTitle()
    {
        std::lock_guard<std::mutex> hold(lock);
        return title;
    }

    std::mutex lock;
    int titles = 0;
};

// Runs in a folder of its own, which holds "MainMedia" with the slides as
// the program finds them (folder and name joined with a backslash).
class ProgressScreenTest : public UiTest {
protected:
    // Each fixture gets its own temporary folder, named from the fixture's address, and makes it
    // the current folder, so the relative slide paths and strings.txt land there. It writes ten
    // 542 × 161 slides, the background, the bar and the cancel highlight, loads a percent position
    // of 120, and only then installs the recorder as the flow.
    void SetUp() override
    {
        UiTest::SetUp();
        previous_ = std::filesystem::current_path();
        folder_ = std::filesystem::temp_directory_path() /
                  ("kfr-progress-test-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        for (int i = 0; i < 10; ++i)
            writeFile(ProgressScreen::slidePath(i), tgaBytes(542, 161, slideColour(i)));
        const std::string media = testMediaFolder() + "\\";
        writeFile(media + "back_progress.tga", tgaBytes(550, 440, kBackground));
        writeFile(media + "progress_bar.tga", tgaBytes(441, 20, kBarColour));
        writeFile(media + "text_progress_cancel.tga", tgaBytes(120, 15, kHighlight));
        loadStrings("INT_PROGRESS_PERCENT_X 120\r\n");
        setFlow(&recorder);
    }
    // Undoes SetUp in reverse: the flow is cleared first, and the old folder is restored before
    // the test folder is removed, with errors ignored so a leftover file does not fail the test.
    void TearDown() override
    {
        setFlow(nullptr);
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        UiTest::TearDown();
    }

    // Writes relative to the test folder; a failed load records a fatal failure and returns from
    // this helper.
    void loadStrings(const std::string& content)
    {
        writeFile("strings.txt", content);
        ASSERT_TRUE(strings().load("strings.txt"));
    }

    // Indices of the slides the presenter draws (alpha 0 is skipped).
    std::vector<int> shownSlides(const ProgressScreen& progress) const
    {
        std::vector<int> shown;
        for (int i = 0; i < 10; ++i)
            if (progress.slides[i]->alpha != 0.0f)
                shown.push_back(i);
        return shown;
    }

    // Reads through the lock, unlike direct uses of recorder.title.
    std::u16string title() { return recorder.lastTitle(); }

    TitleRecorder recorder;

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

// Title expected when no percentage shows; during progress the percentage follows after " - ".
const std::u16string kProduct = u"Ventralis Demo Installation";

// build is expected to make 14 children: slides at 1 to 10, the bar at 11, the cancel button at 12
// and its hover group at 13. Only slide 0 has pixels after build; resetProgress loads the rest, as
// the run test shows.
TEST_F(ProgressScreenTest, BuildLaysOutSlidesBarAndCancel)
{
    ProgressScreen progress;
    EXPECT_TRUE(progress.build());

    ASSERT_EQ(14u, progress.children.size());
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        Picture* slide = progress.slides[i];
        ASSERT_EQ(slide, progress.children[1 + i].get());
        // Every slide shares the origin (4, 110) and starts hidden at alpha 0.
        EXPECT_EQ(4, slide->rect.x);
        EXPECT_EQ(110, slide->rect.y);
        EXPECT_EQ(0.0f, slide->alpha);
        EXPECT_EQ(i == 0, slide->hasPixels()) << "only the first slide is loaded by build";
    }
    ASSERT_EQ(progress.progressBar, progress.children[11].get());
    EXPECT_EQ(441, progress.progressBar->rect.width);
    EXPECT_EQ(307, progress.progressBar->rect.y);
    // From INT_PROGRESS_PERCENT_X 120 in the strings loaded by SetUp.
    EXPECT_EQ(120, progress.progressBar->percentX);
    EXPECT_EQ(282, progress.progressBar->percentY);
    EXPECT_TRUE(progress.progressBar->barImage.hasPixels());
    ASSERT_EQ(progress.cancelButton, progress.children[12].get());

    // The cancel button reacts on its inclusive edges only.
    const int32_t releases[][2] = {{211, 336}, {339, 356}, {340, 346}, {250, 357}};
    for (const auto& at : releases)
        mouseAt(progress, 4, at[0], at[1]);
    EXPECT_EQ((std::vector<std::string>{"confirmCancel", "confirmCancel"}), recorder.calls);

    // Its highlight is cut at the group, whose bottom row is 357.
    auto* group = static_cast<HoverGroup*>(progress.children[13].get());
    // 21 rows high with its bottom row at 357, so the group starts at row 337.
    EXPECT_EQ(21, group->rect.height);
    moveMouse(progress, 250, 346);
    // Row 346 lies inside the group, so moving there hovers the cancel button.
    EXPECT_EQ(progress.cancelButton, group->hovered);
}

// strings.txt is rewritten without the percent key, and percentX falls back to 0.
TEST_F(ProgressScreenTest, WithoutThePercentKeyTheTextStandsAtTheLeftEdge)
{
    loadStrings("STR_APP_TITLE Ventralis\r\n");
    ProgressScreen progress;
    progress.build();
    EXPECT_EQ(0, progress.progressBar->percentX);
}

TEST_F(ProgressScreenTest, TheTitleFollowsTheProgressUntilItIsCompleteOrFailed)
{
    ProgressScreen progress;
    progress.build();
    progress.resetProgress();
    EXPECT_EQ(kProduct + u" - (1.1%)", title());

    struct Case {
        float progress;
        bool failed;
        std::u16string title;
    };
    const Case cases[] = {
        {0.4206f, false, kProduct + u" - (42.7%)"},
        {0.999f, false, kProduct + u" - (99.9%)"},
        {1.0f, false, kProduct},
        {0.5f, true, kProduct},
        {0.0f, false, kProduct + u" - (1.1%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        recorder.failed = c.failed;
        progress.setProgress(c.progress);
        EXPECT_EQ(c.title, title()) << "set by setProgress";
        // Cleared so that only a fresh call from update can make the second check pass.
        recorder.title.clear();
        progress.update();
        EXPECT_EQ(c.title, title()) << "refreshed by update";
    }
}

TEST_F(ProgressScreenTest, CompletionShowsAHundredPercentAndTheLastSlide)
{
    ProgressScreen progress;
    progress.build();
    progress.resetProgress();
    // 1.5 lies past the end and must be held at one; both values give the whole 441-pixel bar and
    // slide 9 alone.
    for (float value : {1.0f, 1.5f}) {
        SCOPED_TRACE(value);
        progress.setProgress(value);
        progress.update();
        EXPECT_EQ(1.0, progress.progress()) << "held at one";
        EXPECT_EQ("(100.0%)", progress.progressBar->percentText);
        EXPECT_EQ(441, progress.progressBar->fillWidth);
        EXPECT_EQ(std::vector<int>{9}, shownSlides(progress));
        EXPECT_EQ(kProduct, title());
    }
}

// Two runs in a row: resetProgress must bring back progress 0, the 1.1% title and slide 0 alone,
// even after the previous run was left halfway through a fade.
TEST_F(ProgressScreenTest, EachInstallationStartsAgainWithTheFirstSlide)
{
    ProgressScreen progress;
    progress.build();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Each run starts at a later clock, so nothing hangs on the time being 0.
        platform.now = 1000 * run;
        progress.resetProgress();
        EXPECT_EQ(0.0, progress.progress());
        EXPECT_EQ(kProduct + u" - (1.1%)", title());
        // After resetProgress all ten slides have pixels, not only the one build loaded.
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(progress.slides[i]->hasPixels()) << i;
        progress.update();
        EXPECT_EQ(std::vector<int>{0}, shownSlides(progress));
        EXPECT_EQ("(1.1%)", progress.progressBar->percentText);

        screen.fill(Bgr{});
        progress.draw();
        // The slide covers x 4 to 545 and rows 110 to 270 (542 × 161); the checks sit just inside
        // and just outside its right and bottom edges.
        EXPECT_EQ(slideColour(0), screen.pixel(4, 110));
        EXPECT_EQ(slideColour(0), screen.pixel(545, 270));
        EXPECT_EQ(kBackground, screen.pixel(546, 270));
        EXPECT_EQ(kBackground, screen.pixel(4, 271));

        // Leave the run mid-fade, as a cancel would.
        progress.setProgress(0.65f);
        progress.update();
        platform.now += 2000;
        progress.update();
        // At 0.65 slide 6 is shown together with slide 0; the next run must start from slide 0
        // alone again.
        EXPECT_EQ((std::vector<int>{0, 6}), shownSlides(progress));
    }
}

TEST_F(ProgressScreenTest, SlidesCrossFadeOverTheBackgroundAndTheBarRevealsEightPixelSteps)
{
    ProgressScreen progress;
    progress.build();
    makeGridFont(progress.progressBar->font);
    platform.now = 0;
    progress.resetProgress();
    progress.setProgress(0.15f);
    progress.update();
    platform.now = 3000;
    progress.update();

    screen.fill(Bgr{});
    progress.draw();
    // Slide 0 then slide 1, each at weight 128 of 256, over the background.
    const auto half = [](uint8_t under, uint8_t over) { return static_cast<uint8_t>((under * 128 + over * 128) >> 8); };
    const Bgr a = slideColour(0), b = slideColour(1);
    // Slide 0 is drawn over the background first, then slide 1 over that result.
    const Bgr once{half(kBackground.b, a.b), half(kBackground.g, a.g), half(kBackground.r, a.r)};
    const Bgr expected{half(once.b, b.b), half(once.g, b.g), half(once.r, b.r)};
    EXPECT_EQ(expected, screen.pixel(200, 200));

    // 441 x 0.15 = 66.15: 64 columns of the bar from x = 55.
    EXPECT_EQ(kBarColour, screen.pixel(55 + 63, 315));
    // Column 119 lies past the 64 revealed columns, so the background shows there.
    EXPECT_EQ(kBackground, screen.pixel(55 + 64, 315));
    const std::vector<TextRun> runs = textRuns(screen, progress.progressBar->font);
    ASSERT_EQ(1u, runs.size());
    // 0.15 shows as 15.9%, by the same 1.1 + 98.9 × progress as the title: 15.935.
    EXPECT_EQ("(15.9%)", runs[0].text);
    EXPECT_EQ(120, runs[0].x);
    EXPECT_EQ(282, runs[0].y);
}

// setProgress on one thread while this one runs frames; the sanitizers see
// every access, and by construction only atomics are shared.
TEST_F(ProgressScreenTest, ProgressFromAnotherThreadWhileFramesRun)
{
    ProgressScreen progress;
    progress.build();
    progress.resetProgress();

    // Shared stop flag; the extraction thread checks it inside its ramp as well, so it ends within
    // one step.
    std::atomic<bool> stop{false};
    // Ramps the progress from 0 to 1 in thousandths, over and over, until stopped.
    std::thread extraction([&] {
        while (!stop.load())
            for (int i = 0; i <= 1000 && !stop.load(); ++i)
                progress.setProgress(static_cast<float>(i) / 1000.0f);
    });
    // Sixty frames 150 time units apart, each reading whatever value the other thread last wrote.
    for (int frame = 0; frame < 60; ++frame) {
        platform.now = 150u * frame;
        progress.update();
        progress.draw();
        const int fill = progress.progressBar->fillWidth;
        // Whatever value was read, the fill must stay within the 441-pixel bar.
        EXPECT_TRUE(fill >= 0 && fill <= 441) << fill;
    }
    // Joining before the last checks ends every write from the thread, so the final setProgress is
    // the one that counts.
    stop.store(true);
    extraction.join();

    progress.setProgress(1.0f);
    progress.update();
    // Completion gives the bare product title and slide 9 alone, as in the single-thread test.
    EXPECT_EQ(kProduct, title());
    EXPECT_EQ(std::vector<int>{9}, shownSlides(progress));
}

} // namespace
