/*
 * Tests the menu buttons, the hover highlight and check boxes against the recording display from
 * UiTestSupport. Button and check-box actions are plain functions registered in the root's
 * callback table; they log by name into gActions, so each test can compare the order in which
 * actions ran. MenuTest stacks four 21-pixel-tall buttons 20 pixels apart, so neighbours share
 * rows, and puts a HoverGroup around them. Events go in as (event, x, y) triples: the mouse is
 * moved first and then the event is sent to the root. Each test calls build() after adding
 * children and before sending events or drawing.
 */
#include "UiTestSupport.h"

#include "Button.h"
#include "CheckBox.h"
#include "HoverGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared log of action names for both fixtures; SetUp and each table case clear it before use.
std::vector<std::string> gActions;

// A template, so that each of the four buttons gets its own capture-free function that fits
// Callback; N must be 0..3 because it indexes names.
template <int N>
int recordButton(Control&)
{
    static const char* const names[] = {"install", "readme", "manual", "exit"};
    gActions.push_back(names[N]);
    return 0;
}

// Differs from the zero Bgr and from every highlight colour, so a pixel that nothing drew can be
// told apart from a drawn one.
constexpr Bgr kBackground{9, 9, 9};

// The main menu's layout: four touching buttons in a column and a group
// around them, each highlight a solid picture of its own colour.
class MenuTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gActions.clear();
        // The hit test includes both edges, so button i covers y 318+20i..339+20i and x 0..215.
        // Rows 338 and 339 therefore belong to both install and readme, and the lowest button ends
        // at row 399.
        const Callback actions[] = {recordButton<0>, recordButton<1>, recordButton<2>, recordButton<3>};
        for (int i = 0; i < 4; ++i) {
            buttons[i] = screenRoot.addChild(std::make_unique<Button>());
            buttons[i]->rect = Rect{0, 318 + 20 * i, 215, 21};
            fillSolid(buttons[i]->image, 201, 15, colours[i]);
            // addCallback returns the new entry's index; the button keeps it so that its parent
            // can run the action.
            buttons[i]->callbackIndex = screenRoot.addCallback(actions[i]);
        }
        group = screenRoot.addChild(std::make_unique<HoverGroup>());
        // Spans y 318..419, which is 20 rows past the last button, so a point such as (100, 410)
        // is inside the group but over no item.
        group->rect = Rect{0, 318, 215, 101};
        group->items.assign(buttons, buttons + 4);
        screenRoot.build();
        // Filled after build() so that every test starts from a known background.
        screen.fill(kBackground);
    }

    // Each triple is event, x, y. The position is set before the event is sent, because the root
    // hit-tests against the current mouse position.
    void run(const std::vector<std::array<int32_t, 3>>& events)
    {
        for (const auto& e : events) {
            setMousePosition(e[1], e[2]);
            screenRoot.mouse(e[0]);
        }
    }

    Control screenRoot;
    Button* buttons[4] = {};
    HoverGroup* group = nullptr;
    const Bgr colours[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {100, 100, 0}};
};

TEST_F(MenuTest, ActionsRunOnReleaseInsideWhereverThePressWas)
{
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 3>> events; // event, x, y
        std::vector<std::string> actions;
    };
    // Only event 4 inside a button runs its action; where the press happened does not matter. A
    // single event 4 on a shared row runs both neighbours in list order, and x 215 still hits
    // while x 216 does not. None of the other event numbers run anything.
    const Case cases[] = {
        {"press on, release off", {{3, 100, 325}, {2, 300, 200}, {4, 300, 200}}, {}},
        {"press off, release on", {{3, 300, 200}, {2, 100, 325}, {4, 100, 325}}, {"install"}},
        {"shared edge row runs both in order", {{4, 100, 338}}, {"install", "readme"}},
        {"last row of the lowest button", {{4, 0, 399}}, {"exit"}},
        {"right edge column", {{4, 215, 330}}, {"install"}},
        {"one column further", {{4, 216, 330}}, {}},
        {"right button", {{5, 100, 325}, {6, 100, 325}, {10, 100, 325}}, {}},
        {"middle button and double click", {{7, 100, 325}, {8, 100, 325}, {9, 100, 325}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gActions.clear();
        run(c.events);
        EXPECT_EQ(gActions, c.actions);
    }
}

TEST_F(MenuTest, HighlightIsCentredOnTheFirstItemUnderTheMouse)
{
    // On the row install and readme share, install (first in the list) wins;
    // the same on its inclusive right edge.
    for (int32_t x : {100, 215}) {
        SCOPED_TRACE(x);
        screen.fill(kBackground);
        // Row 338 lies in both install and readme; the group takes the first item in its list.
        moveMouse(screenRoot, x, 338);
        EXPECT_EQ(group->hovered, buttons[0]);
        EXPECT_TRUE(screenRoot.draw());
        // 201 x 15 on 215 x 21 at (0, 318): x = 107 - 100, y = 318 + 10 - 7.
        EXPECT_EQ(screen.pixel(7, 321), colours[0]);
        // 7 + 200 and 321 + 14 are the far corner of the 201 x 15 picture.
        EXPECT_EQ(screen.pixel(207, 335), colours[0]);
        EXPECT_EQ(screen.pixel(6, 321), kBackground);
        EXPECT_EQ(screen.pixel(208, 335), kBackground);
        EXPECT_EQ(screen.pixel(7, 320), kBackground);
        EXPECT_EQ(screen.pixel(7, 336), kBackground);
        EXPECT_EQ(screen.pixel(100, 345), kBackground); // readme's highlight is not drawn
    }

    screen.fill(kBackground);
    moveMouse(screenRoot, 50, 385);
    EXPECT_EQ(group->hovered, buttons[3]);
    screenRoot.draw();
    // The lowest button sits at y 378, so its highlight starts at 378 + 10 - 7 = 381.
    EXPECT_EQ(screen.pixel(7, 381), colours[3]);
    EXPECT_EQ(screen.pixel(7, 321), kBackground);
}

TEST_F(MenuTest, LeavingTheGroupHidesTheHighlightAtOnce)
{
    moveMouse(screenRoot, 100, 325);
    ASSERT_EQ(group->hovered, buttons[0]);

    // The group sees no move outside its rectangle, so it keeps its item but
    // does not draw it.
    moveMouse(screenRoot, 216, 325);
    EXPECT_EQ(group->hovered, buttons[0]);
    // The item is kept, but with the mouse outside the group draw() returns false and issues no
    // draw call.
    EXPECT_FALSE(group->draw());
    screenRoot.draw();
    EXPECT_EQ(screen.pixel(100, 325), kBackground);
    EXPECT_TRUE(screen.calls.empty());

    // Inside the group but below the last button: no item.
    moveMouse(screenRoot, 100, 410);
    EXPECT_EQ(group->hovered, nullptr);
    // With no hovered item, draw() returns true and draws nothing.
    EXPECT_TRUE(group->draw());
    EXPECT_TRUE(screen.calls.empty());
}

class ButtonTest : public UiTest {};

TEST_F(ButtonTest, AHighlightLargerThanItsButtonIsCutAtTheGroupNotTheButton)
{
    constexpr Bgr highlight{0, 150, 250};
    Control root;
    Button* accept = root.addChild(std::make_unique<Button>());
    accept->rect = Rect{146, 336, 125, 20};
    // The picture is larger than the button in both directions. Centred on the button it starts at
    // 146 + 62 - 150 = 58 and 336 + 10 - 20 = 326.
    fillSolid(accept->image, 300, 40, highlight);
    HoverGroup* group = root.addChild(std::make_unique<HoverGroup>());
    // Covers y 326..357, which cuts the bottom of the picture, and x 23..527, which leaves the
    // sides whole.
    group->rect = Rect{23, 326, 504, 32};
    group->items.push_back(accept);
    root.build();

    moveMouse(root, 200, 340);
    root.draw();
    // The picture spans x 58..357 and y 326..365; the group ends before row 358.
    EXPECT_EQ(screen.pixel(58, 326), highlight);
    EXPECT_EQ(screen.pixel(357, 357), highlight);
    EXPECT_EQ(screen.pixel(60, 330), highlight); // left of the button itself
    EXPECT_EQ(screen.pixel(357, 358), Bgr{});
    EXPECT_EQ(screen.pixel(358, 340), Bgr{});
    EXPECT_EQ(screen.pixel(57, 340), Bgr{});
    // After the group has drawn, the clip is back to the full 550 x 440 screen.
    EXPECT_EQ(screen.clip.width, 550) << "the clip is reset";
    EXPECT_EQ(screen.clip.height, 440);
}

// Holds the checked state that the action saw while it ran.
bool gSeenState = false;

int rememberState(Control& box)
{
    // The cast holds because this callback is registered only on a CheckBox.
    gSeenState = static_cast<CheckBox&>(box).checked;
    gActions.push_back("box");
    return 0;
}

TEST_F(ButtonTest, CheckBoxTogglesOnThePressAndItsActionSeesTheNewState)
{
    gActions.clear();
    Control root;
    CheckBox* box = root.addChild(std::make_unique<CheckBox>());
    box->rect = Rect{100, 270, 20, 20};
    box->checked = true;
    box->callbackIndex = root.addCallback(rememberState);
    root.build();

    // The box covers x 100..120 and y 270..290. The press flips checked from true to false before
    // the action runs, so gSeenState reads false.
    mouseAt(root, 3, 120, 290); // inclusive corner
    EXPECT_FALSE(box->checked);
    EXPECT_FALSE(gSeenState);
    mouseAt(root, 4, 120, 290); // the release does not toggle again
    mouseAt(root, 2, 110, 280);
    mouseAt(root, 5, 110, 280);
    mouseAt(root, 6, 110, 280);
    mouseAt(root, 9, 110, 280);
    EXPECT_FALSE(box->checked);
    // Only the press ran the action; the release and events 2, 5, 6 and 9 ran nothing.
    EXPECT_EQ(gActions, std::vector<std::string>{"box"});

    EXPECT_TRUE(root.draw());
    // An unchecked box draws nothing and still returns true.
    EXPECT_TRUE(screen.calls.empty());

    mouseAt(root, 3, 100, 270);
    EXPECT_TRUE(box->checked);
    EXPECT_TRUE(gSeenState);
    root.draw();
    // The shared picture from the media folder, at the box's corner.
    EXPECT_EQ(screen.pixel(100, 270), kCheckColour);
    // The check picture covers 100..119, one pixel short of the hit area's inclusive right and
    // bottom edges.
    EXPECT_EQ(screen.pixel(119, 289), kCheckColour);
    EXPECT_EQ(screen.pixel(120, 289), Bgr{});
    EXPECT_EQ(screen.pixel(99, 270), Bgr{});
}

// Global because a Callback cannot capture; clearOther finds the other box through it.
CheckBox* gPair[2] = {};

int clearOther(Control& box)
{
    // Picks the other box of the pair by comparing addresses.
    CheckBox* other = gPair[0] == &box ? gPair[1] : gPair[0];
    other->checked = false;
    return 0;
}

TEST_F(ButtonTest, TwoCheckBoxesThatClearEachOtherActAsAChoiceOfOneOrNone)
{
    Control root;
    for (int i = 0; i < 2; ++i) {
        gPair[i] = root.addChild(std::make_unique<CheckBox>());
        gPair[i]->rect = Rect{100, 100 + 40 * i, 20, 20};
        gPair[i]->callbackIndex = root.addCallback(clearOther);
    }
    gPair[0]->checked = true;

    // (110, 150) hits only the second box (y 140..160). It toggles on, and then its action clears
    // the first box.
    mouseAt(root, 3, 110, 150);
    EXPECT_FALSE(gPair[0]->checked);
    EXPECT_TRUE(gPair[1]->checked);
    // The second press toggles it off, and the action clears the first box, which is already off,
    // so neither box is checked.
    mouseAt(root, 3, 110, 150);
    EXPECT_FALSE(gPair[0]->checked);
    EXPECT_FALSE(gPair[1]->checked);
}

} // namespace
