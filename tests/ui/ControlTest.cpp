/*
 * Tests the base Control rules using Probe children, which log each call they receive into gLog
 * and return a fixed answer. Mouse events reach every child whose inclusive rectangle holds the
 * mouse, keys reach every child, and draw skips invisible ones. When a child returns true, its
 * parent runs the entry at the child's callbackIndex from the parent's own table. A parent returns
 * the OR of its children's results, so an action can fire at each level of nesting. The file also
 * covers callback indices, parent links, addPicture from a TGA file, and drawing with no display
 * set.
 */
#include "UiTestSupport.h"

#include "Button.h"
#include "CheckBox.h"
#include "Control.h"
#include "EditField.h"
#include "HoverGroup.h"
#include "TextView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every Probe call and every action appends here; SetUp clears it so each test starts empty.
std::vector<std::string> gLog;

// A child that logs what it is asked and answers as configured.
class Probe : public Control {
public:
    // rect is assigned in the body because it is a base-class member, not one of Probe's.
    Probe(std::string name, Rect area, bool answer = true) : name(std::move(name)), answer(answer) { rect = area; }

    bool draw() override
    {
        gLog.push_back("draw " + name);
        return answer;
    }
    bool mouse(int event) override
    {
        gLog.push_back("mouse " + name + " " + std::to_string(event));
        return answer;
    }
    bool key(uint32_t code) override
    {
        gLog.push_back("key " + name + " " + std::to_string(code));
        return answer;
    }

    std::string name;
    bool answer;
};

int logAction(Control& child)
{
    // The cast holds because add() registers this action only for Probe children.
    gLog.push_back("action " + static_cast<Probe&>(child).name);
    return 0;
}

int otherAction(Control& child)
{
    gLog.push_back("other " + static_cast<Probe&>(child).name);
    return 0;
}

// Used for a plain Control container, so it does not cast its argument.
int containerAction(Control&)
{
    gLog.push_back("action container");
    return 0;
}

class ControlTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gLog.clear();
    }

    // With a null action no callback is added, so callbackIndex keeps its default of NoCallback.
    Probe* add(Control& parent, const std::string& name, Rect area, bool answer, Callback action)
    {
        Probe* probe = parent.addChild(std::make_unique<Probe>(name, area, answer));
        // Callbacks go into the parent's table, because the parent is the one that runs them.
        if (action)
            probe->callbackIndex = parent.addCallback(action);
        return probe;
    }
};

TEST_F(ControlTest, HitTestIncludesBothEdges)
{
    struct Case {
        int32_t x, y;
        bool hit;
    };
    // The child covers x 10..40 and y 20..60, both ends included.
    const Case cases[] = {
        {10, 20, true}, {40, 60, true}, {40, 20, true}, {10, 60, true}, {25, 40, true},
        {41, 60, false}, {40, 61, false}, {9, 20, false}, {10, 19, false}, {-1, -1, false},
    };
    // A fresh root for each case, with gLog cleared after add(), so only the dispatch is logged.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        Control root;
        add(root, "a", Rect{10, 20, 30, 40}, true, logAction);
        gLog.clear();
        setMousePosition(c.x, c.y);
        EXPECT_EQ(root.mouse(4), c.hit);
        const std::vector<std::string> expected =
            c.hit ? std::vector<std::string>{"mouse a 4", "action a"} : std::vector<std::string>{};
        EXPECT_EQ(gLog, expected);
    }
}

TEST_F(ControlTest, EveryChildUnderTheMouseIsAskedInListOrderHiddenOnesToo)
{
    Control root;
    add(root, "first", Rect{0, 0, 100, 100}, true, logAction);
    Probe* hidden = add(root, "hidden", Rect{50, 50, 100, 100}, true, otherAction);
    hidden->visible = false;
    add(root, "noAction", Rect{0, 0, 100, 100}, true, nullptr);
    add(root, "declines", Rect{0, 0, 100, 100}, false, logAction);
    add(root, "elsewhere", Rect{200, 200, 10, 10}, true, logAction);
    // noAction was added without a callback, so it must still hold the default.
    ASSERT_EQ(root.children[2]->callbackIndex, NoCallback);

    setMousePosition(60, 60);
    EXPECT_TRUE(root.mouse(3));
    // hidden still receives the mouse and runs its action. declines returns false, so its action
    // is skipped, and elsewhere is never asked.
    EXPECT_EQ(gLog, (std::vector<std::string>{"mouse first 3", "action first", "mouse hidden 3", "other hidden",
                                              "mouse noAction 3", "mouse declines 3"}));

    // Keys go to every child, wherever the mouse is.
    gLog.clear();
    EXPECT_TRUE(root.key(46));
    EXPECT_EQ(gLog, (std::vector<std::string>{"key first 46", "action first", "key hidden 46", "other hidden",
                                              "key noAction 46", "key declines 46", "key elsewhere 46",
                                              "action elsewhere"}));

    // Only drawing skips the hidden child.
    gLog.clear();
    EXPECT_TRUE(root.draw());
    EXPECT_EQ(gLog, (std::vector<std::string>{"draw first", "draw noAction", "draw declines", "draw elsewhere"}));
}

TEST_F(ControlTest, ResultsAreOredUpwardsAndEachLevelRunsItsOwnAction)
{
    Control outer;
    Control* container = outer.addChild(std::make_unique<Control>());
    container->rect = Rect{0, 0, 50, 50};
    container->callbackIndex = outer.addCallback(containerAction);
    add(*container, "leaf", Rect{10, 10, 5, 5}, true, otherAction);
    add(*container, "quiet", Rect{10, 10, 5, 5}, false, nullptr);

    setMousePosition(12, 12);
    EXPECT_TRUE(outer.mouse(4));
    // The container's result is true because of leaf, so outer runs the container's action after
    // the children's.
    EXPECT_EQ(gLog, (std::vector<std::string>{"mouse leaf 4", "other leaf", "mouse quiet 4", "action container"}));

    gLog.clear();
    setMousePosition(30, 30); // over the container, not over its children
    // With no child hit, the container returns false and its own action does not run.
    EXPECT_FALSE(outer.mouse(4));
    EXPECT_TRUE(gLog.empty());
}

TEST_F(ControlTest, ACallbackIndexThatNamesNoEntryRunsNothing)
{
    Control root;
    Probe* probe = add(root, "a", Rect{0, 0, 10, 10}, true, nullptr);
    // A callbackIndex past the end of the table runs nothing, but the child's true answer still
    // passes upward.
    probe->callbackIndex = 3; // the table has no entries
    setMousePosition(5, 5);
    EXPECT_TRUE(root.mouse(4));
    EXPECT_TRUE(root.key(65));
    EXPECT_EQ(gLog, (std::vector<std::string>{"mouse a 4", "key a 65"}));
}

TEST_F(ControlTest, AddCallbackReturnsTheNewIndexAndAddChildSetsTheParent)
{
    Control root;
    // Indices are handed out in order, starting from 0.
    EXPECT_EQ(root.addCallback(logAction), 0);
    EXPECT_EQ(root.addCallback(otherAction), 1);
    Probe* probe = add(root, "a", Rect{}, true, nullptr);
    EXPECT_EQ(probe->parent, &root);
    EXPECT_EQ(probe->callbackIndex, NoCallback);
}

TEST_F(ControlTest, AddPictureShowsTheFileAtTheTopLeftAtItsOwnSize)
{
    const std::string path = testMediaFolder() + "-background.tga";
    // A 30 x 20 picture, so it covers pixels 0..29 by 0..19.
    writeFile(path, tgaBytes(30, 20, Bgr{40, 50, 60}));
    screen.fill(Bgr{1, 1, 1});

    Control root;
    ASSERT_TRUE(root.addPicture(path));
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->parent, &root);
    EXPECT_TRUE(root.build());
    EXPECT_TRUE(root.draw());

    EXPECT_EQ(screen.pixel(0, 0), (Bgr{40, 50, 60}));
    EXPECT_EQ(screen.pixel(29, 19), (Bgr{40, 50, 60}));
    EXPECT_EQ(screen.pixel(30, 19), (Bgr{1, 1, 1}));
    EXPECT_EQ(screen.pixel(29, 20), (Bgr{1, 1, 1}));

    // A picture placed elsewhere and half transparent averages with what lies under it.
    static_cast<Picture&>(*root.children[0]).alpha = 0.5f;
    // A width and height of 0 still draw the picture at its own size; only the position comes from
    // rect.
    root.children[0]->rect = Rect{100, 100, 0, 0};
    root.draw();
    // With alpha 0.5, each channel is the integer mean of the background and the picture, for
    // example (1 + 40) / 2 = 20.
    EXPECT_EQ(screen.pixel(100, 100), (Bgr{(1 + 40) / 2, (1 + 50) / 2, (1 + 60) / 2}));
    EXPECT_EQ(screen.pixel(99, 100), (Bgr{1, 1, 1}));
    std::remove(path.c_str());
}

TEST_F(ControlTest, AddPictureOfAMissingFileAddsNothing)
{
    Control root;
    EXPECT_FALSE(root.addPicture(testMediaFolder() + "-missing.tga"));
    EXPECT_TRUE(root.children.empty());
}

TEST_F(ControlTest, WithoutADisplayControlsDrawNothingAndSayTheyDid)
{
    // With no display, every control must skip drawing but still return true.
    setDisplay(nullptr);
    Font font;
    makeGridFont(font);

    Control root;
    root.addPicture(testMediaFolder() + "\\text_icon_on.tga");
    auto* box = root.addChild(std::make_unique<CheckBox>());
    box->checked = true;
    auto* group = root.addChild(std::make_unique<HoverGroup>());
    group->rect = Rect{0, 0, 550, 440};
    auto* view = root.addChild(std::make_unique<TextView>());
    view->rect = Rect{20, 115, 505, 201};
    view->setFont(&font);
    auto* field = root.addChild(std::make_unique<EditField>());
    field->font = &font;
    field->readOnly = false;
    field->setText("C:\\Game");
    root.build();

    for (const auto& child : root.children)
        EXPECT_TRUE(child->draw());
    EXPECT_TRUE(screen.calls.empty());
}

} // namespace
