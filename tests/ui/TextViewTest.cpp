#include "UiTestSupport.h"

#include "Button.h"
#include "ScrollBar.h"
#include "Slider.h"
#include "TempFile.h"
#include "TextView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "Line %02d\n", i);
        text += line;
    }
    return text;
}

std::string repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The licence screen's text view: (20, 115, 505, 201) on a screen of its own.
class TextViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        makeGridFont(font);
    }

    TextView& makeView(const std::string& content)
    {
        file = std::make_unique<TempFile>(content);
        view = root.addChild(std::make_unique<TextView>());
        view->rect = Rect{20, 115, 505, 201};
        view->setFont(&font);
        loaded = view->loadFile(file->path());
        root.build();
        return *view;
    }

    void click(int32_t x, int32_t y)
    {
        setMousePosition(x, y);
        root.mouse(3);
        root.mouse(4);
    }
    void clickDown() { click(515, 305); }
    void clickUp() { click(515, 120); }
    float position() const { return view->scrollBar->position; }

    Font font;
    Control root;
    TextView* view = nullptr;
    std::unique_ptr<TempFile> file;
    bool loaded = false;
};

TEST_F(TextViewTest, BuildSizesTheScrollBarToTheText)
{
    makeView(numberedLines(40));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(view->lines.size(), 40u);
    EXPECT_EQ(view->lines[39], "Line 39\n");

    const ScrollBar& bar = *view->scrollBar;
    auto same = [](const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(view->inner, Rect{35, 125, 450, 181}));
    EXPECT_TRUE(same(bar.rect, Rect{505, 115, 22, 201}));
    EXPECT_TRUE(same(bar.upArrow->rect, Rect{505, 115, 22, 21}));
    EXPECT_TRUE(same(bar.downArrow->rect, Rect{505, 295, 22, 21}));
    EXPECT_TRUE(same(bar.slider->rect, Rect{505, 142, 22, 148}));
    EXPECT_EQ(bar.contentHeight, 480);
    EXPECT_EQ(bar.viewHeight, 201);
    EXPECT_EQ(bar.step, 12);
    EXPECT_FLOAT_EQ(bar.visibleFraction, 0.41875f);
    EXPECT_FLOAT_EQ(bar.slider->size, 0.41875f);
    EXPECT_EQ(position(), 0.0f);
}

TEST_F(TextViewTest, ArrowClicksScrollByOneLineAndStopJustPastTheEnd)
{
    makeView(numberedLines(40));

    clickUp();
    EXPECT_EQ(position(), 0.0f);

    // A press alone does nothing: the arrows act on the release.
    setMousePosition(515, 305);
    root.mouse(3);
    EXPECT_EQ(position(), 0.0f);

    clickDown();
    EXPECT_FLOAT_EQ(position(), 0.025f);
    for (int i = 1; i < 23; ++i)
        clickDown();
    EXPECT_NEAR(position(), 0.575f, 1e-5);
    clickDown(); // 0.6 would show past 1.01
    EXPECT_FLOAT_EQ(position(), 0.59125f);
    for (int i = 0; i < 5; ++i)
        clickDown();
    EXPECT_FLOAT_EQ(position(), 0.59125f);
    EXPECT_EQ(view->scrollBar->slider->position, position());

    clickUp();
    EXPECT_FLOAT_EQ(position(), 0.56625f);
    EXPECT_EQ(view->scrollBar->slider->position, position());

    // The arrows' edge rows: 115..136 and 295..316 inclusive. The bar reaches
    // two columns past the view (to 527), but the view, ending at 525, does
    // not pass the mouse on from those columns.
    const float before = position();
    click(525, 136);
    EXPECT_FLOAT_EQ(position(), before - 0.025f);
    click(515, 294); // on the track, not on the arrow
    EXPECT_FLOAT_EQ(position(), before - 0.025f);
    click(505, 316);
    EXPECT_FLOAT_EQ(position(), before);
    click(526, 120);
    click(527, 120);
    EXPECT_FLOAT_EQ(position(), before);
}

TEST_F(TextViewTest, LinesAreDrawnFromTheScrollPositionAndClippedToTheInnerArea)
{
    makeView(numberedLines(40));

    view->scrollBar->position = 0.1f; // line 4 exactly at the top
    root.draw();
    std::vector<TextRun> runs = textRuns(screen, font);
    ASSERT_EQ(runs.size(), 16u); // rows 125, 137, ... 305
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        char expected[16];
        std::snprintf(expected, sizeof expected, "Line %02d", static_cast<int>(i) + 4);
        EXPECT_EQ(runs[i].text, expected);
        EXPECT_EQ(runs[i].x, 35);
        EXPECT_EQ(runs[i].y, 125 + 12 * static_cast<int32_t>(i));
        EXPECT_EQ(runs[i].clip.y, 125);
        EXPECT_EQ(runs[i].clip.height, 181);
    }

    // f = 4.2: line 4 starts 2.4 rows above the area, its top rows cut off.
    screen.calls.clear();
    screen.fill(Bgr{});
    view->scrollBar->position = 0.105f;
    root.draw();
    runs = textRuns(screen, font);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].text, "Line 04");
    EXPECT_EQ(runs[0].y, 122);
    EXPECT_EQ(runs.back().text, "Line 19");
    EXPECT_EQ(screen.pixel(35, 124), Bgr{});
    EXPECT_NE(screen.pixel(35, 125), Bgr{});
    EXPECT_EQ(screen.clip.height, 440) << "the clip is reset";
}

TEST_F(TextViewTest, TheThumbTilesTheScrollerOverTheVisibleFraction)
{
    makeView(numberedLines(40));
    root.draw();
    // Track (505, 142, 22, 148); length trunc(148 x 0.41875) = 61 rows.
    EXPECT_EQ(screen.pixel(505, 142), kScrollerColour);
    EXPECT_EQ(screen.pixel(526, 202), kScrollerColour);
    EXPECT_EQ(screen.pixel(505, 203), Bgr{});
    EXPECT_EQ(screen.pixel(527, 150), Bgr{});
    EXPECT_EQ(screen.pixel(505, 141), Bgr{});

    screen.fill(Bgr{});
    for (int i = 0; i < 10; ++i)
        clickDown(); // position 0.25: top trunc(37.0) = 37
    root.draw();
    EXPECT_EQ(screen.pixel(505, 178), Bgr{});
    EXPECT_EQ(screen.pixel(505, 179), kScrollerColour);
    EXPECT_EQ(screen.pixel(505, 239), kScrollerColour);
    EXPECT_EQ(screen.pixel(505, 240), Bgr{});
}

TEST_F(TextViewTest, DraggingTheThumbMovesByTheRowsDraggedOverTheTrackHeight)
{
    makeView(numberedLines(40));
    Slider& slider = *view->scrollBar->slider;

    setMousePosition(515, 160);
    root.mouse(3);
    EXPECT_EQ(slider.pressY, 160);
    platform.buttonDown = true;
    moveMouse(root, 515, 165);
    moveMouse(root, 515, 170);
    EXPECT_FLOAT_EQ(position(), 10.0f / 148.0f);
    EXPECT_EQ(slider.position, position());

    // With the button up, moves do nothing; the press row still follows the
    // drag steps only.
    platform.buttonDown = false;
    moveMouse(root, 515, 200);
    EXPECT_FLOAT_EQ(position(), 10.0f / 148.0f);

    // Outside the track the slider is not asked: the drag stops there.
    platform.buttonDown = true;
    moveMouse(root, 515, 300);
    moveMouse(root, 540, 180);
    EXPECT_FLOAT_EQ(position(), 10.0f / 148.0f);
    // Back inside, the next step measures from the last row seen inside (170).
    moveMouse(root, 515, 180);
    EXPECT_FLOAT_EQ(position(), 20.0f / 148.0f);

    // Both ends clamp as the arrows do.
    moveMouse(root, 515, 142);
    EXPECT_EQ(position(), 0.0f);
    moveMouse(root, 515, 290);
    EXPECT_FLOAT_EQ(position(), 0.59125f);
}

TEST_F(TextViewTest, PhysicalLinesAreReadInPiecesOfAtMost1023Bytes)
{
    // 500 segments of 16 pixels; 28 fit on a line (28 x 16 + 16 + 50 reaches 505).
    const std::string content = repeat("ab ", 500) + "\n";
    makeView(content);
    std::string joined;
    for (const std::string& line : view->lines)
        joined += line;
    EXPECT_EQ(joined, content);
    // 1023 bytes are 341 segments: 12 full lines and a last line of 5, then
    // the remaining 159 segments give 5 full lines and one of 19.
    ASSERT_EQ(view->lines.size(), 19u);
    EXPECT_EQ(view->lines[0], repeat("ab ", 28));
    EXPECT_EQ(view->lines[12], repeat("ab ", 5));
    EXPECT_EQ(view->lines[18], repeat("ab ", 19) + "\n");
}

TEST_F(TextViewTest, BlankLinesSurviveAndAFinalLineFeedAddsNoLine)
{
    struct Case {
        const char* content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\n\ntwo\n", {"one\n", "\n", "two\n"}},
        {"one\ntwo", {"one\n", "two"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Control screenRoot;
        TempFile text(c.content);
        TextView* v = screenRoot.addChild(std::make_unique<TextView>());
        v->rect = Rect{20, 115, 505, 201};
        v->setFont(&font);
        EXPECT_TRUE(v->loadFile(text.path()));
        EXPECT_EQ(v->lines, c.lines);
    }
}

TEST_F(TextViewTest, AMissingFileOrFontLeavesTheViewEmptyButWorking)
{
    TextView& v = makeView("");
    EXPECT_FALSE(v.loadFile(file->path() + ".missing"));
    TextView noFont;
    EXPECT_FALSE(noFont.loadFile(file->path()));
    EXPECT_FALSE(noFont.draw());

    EXPECT_EQ(v.scrollBar->contentHeight, 1);
    clickDown();
    clickDown();
    clickUp();
    EXPECT_TRUE(root.draw());
    EXPECT_TRUE(textRuns(screen, font).empty());
}

TEST_F(TextViewTest, AShortTextScrolledDownDrawsOnlyItsOwnLines)
{
    // Three lines in a view of 201 rows: the arrow's upper limit gives a
    // negative position, which must not reach before the first line.
    makeView("L0\nL1\nL2\n");
    clickDown();
    EXPECT_LT(position(), 0.0f);
    root.draw();
    for (const TextRun& run : textRuns(screen, font)) {
        EXPECT_TRUE(run.text == "L0" || run.text == "L1" || run.text == "L2") << run.text;
        EXPECT_GE(run.y, 125);
    }
}

TEST_F(TextViewTest, TheViewItselfNeverAsksForAnAction)
{
    makeView(numberedLines(40));
    int calls = 0;
    static int* counter = nullptr;
    counter = &calls;
    view->callbackIndex = root.addCallback([](Control&) {
        ++*counter;
        return 0;
    });
    clickDown();
    EXPECT_FLOAT_EQ(position(), 0.025f);
    EXPECT_EQ(calls, 0);
}

} // namespace
