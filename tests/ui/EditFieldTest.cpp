/*
 * Tests EditField on the options screen's folder field, using the grid font from makeGridFont,
 * where every character is 6 pixels wide (42 for "C:\Game"). The field draws into the rectangle
 * inset by 2 pixels, (77, 313, 401, 16). Keys go through root.key wherever the mouse is, and every
 * accepted key runs reportText, so the number of reports equals the number of accepted keys.
 * Drawing is checked through the recording display: text with textRuns, and the caret as calls
 * whose surface is EditField::caretPicture(). Blinking is driven by setting platform.now and the
 * held-key state before update().
 */
#include "UiTestSupport.h"

#include "EditField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each entry is the field's text when its action ran.
std::vector<std::string> gReported;

int reportText(Control& field)
{
    // The cast holds because this callback is registered only on the EditField.
    gReported.push_back(static_cast<EditField&>(field).getText());
    return 0;
}

// The options screen's folder field: (75, 311, 405, 20), centred, editable;
// its action records the text.
class EditFieldTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        gReported.clear();
        makeGridFont(font);
        field = root.addChild(std::make_unique<EditField>());
        field->rect = Rect{75, 311, 405, 20};
        field->font = &font;
        // 7 is the value that centres the text; the wide-text test shows that 0 gives left
        // alignment.
        field->alignment = 7;
        field->readOnly = false;
        field->callbackIndex = root.addCallback(reportText);
        root.build();
    }

    std::vector<const RecordingDisplay::Call*> caretDraws() const
    {
        std::vector<const RecordingDisplay::Call*> found;
        for (const RecordingDisplay::Call& call : screen.calls)
            if (call.surface == &EditField::caretPicture())
                found.push_back(&call);
        return found;
    }

    Font font;
    Control root;
    EditField* field = nullptr;
};

TEST_F(EditFieldTest, KeysEditTheTextAtTheCaret)
{
    struct Case {
        const char* name;
        std::string text;
        int32_t caret;
        std::vector<uint32_t> keys;
        std::string expectedText;
        int32_t expectedCaret;
        size_t reports; // actions run: one per accepted key
    };
    // Both backspace at the start and left at the start are accepted and report, even though
    // nothing changes. Delete at the end and every rejected character do not report. Per the case
    // names, '.' acts as delete, '%' and '\'' move left and right, and '$' and '#' go home and
    // end. In the low-byte case, 0x141 becomes 'A', and 0x12E becomes '.', which is rejected at
    // the end.
    const Case cases[] = {
        {"letter after the colon", "C:\\Game", 2, {'a'}, "C:a\\Game", 3, 1},
        {"every path character", "", 0, {'z', 'Z', '0', '9', '_', '\\', '/', ' ', '-', ':'}, "zZ09_\\/ -:", 10, 10},
        {"backspace", "C:\\Game", 7, {8, 8}, "C:\\Ga", 5, 2},
        {"backspace at the start", "C:\\Game", 0, {8}, "C:\\Game", 0, 1},
        {"delete key", "C:\\Game", 3, {46}, "C:\\ame", 3, 1},
        {"typed full stop deletes like the delete key", "C:\\Game", 0, {'.', '.'}, "\\Game", 0, 2},
        {"delete at the end is rejected", "C:\\Game", 7, {46}, "C:\\Game", 7, 0},
        {"left and right arrows", "C:\\Game", 3, {37, 37, 39}, "C:\\Game", 2, 3},
        {"left at the start, right at the end", "ab", 0, {37, 35, 39}, "ab", 2, 3},
        {"percent and apostrophe move the caret", "C:\\Game", 3, {'%', '\''}, "C:\\Game", 3, 2},
        {"home and end, also dollar and hash", "C:\\Game", 3, {36, 'x', 35, 'y', '$', '#'}, "xC:\\Gamey", 9, 6},
        {"only the low byte counts", "", 0, {0x141, 0x12E}, "A", 1, 1},
        {"rejected characters", "ab", 1,
         {233, '*', '?', '"', '<', '>', '|', 13, 9, 27, 0, 127, 255}, "ab", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gReported.clear();
        field->setText(c.text);
        field->caret = c.caret;
        setMousePosition(0, 0); // keys reach the field wherever the mouse is
        for (uint32_t code : c.keys)
            root.key(code);
        EXPECT_EQ(field->getText(), c.expectedText);
        EXPECT_EQ(field->caret, c.expectedCaret);
        ASSERT_EQ(gReported.size(), c.reports);
        if (!gReported.empty())
            EXPECT_EQ(gReported.back(), c.expectedText);
    }
}

TEST_F(EditFieldTest, KeyResultsSayWhetherTheKeyWasTaken)
{
    field->setText("ab");
    EXPECT_TRUE(field->key('c'));
    // setText leaves the caret at the end, so '.' has nothing to delete and is refused.
    EXPECT_FALSE(field->key('.')); // at the end: a character, and not a path one
    EXPECT_TRUE(field->key(8));
    field->caret = 0;
    EXPECT_TRUE(field->key(8));
    EXPECT_TRUE(field->key(37));

    field->readOnly = true;
    // A read-only field refuses both edits and caret moves.
    for (uint32_t code : {uint32_t('c'), uint32_t(8), uint32_t(46), uint32_t(37), uint32_t(36)})
        EXPECT_FALSE(field->key(code));
    EXPECT_EQ(field->getText(), "ab");
}

TEST_F(EditFieldTest, APressPlacesTheCaretAtTheNearestCharacterBoundaryAtOrRightOfTheMouse)
{
    // "C:\Game" is 42 pixels wide; centred in (77, 313, 401, 16) it starts at 256.
    struct Case {
        int32_t x;
        int32_t caret;
    };
    // Boundaries fall at 256 + 6k. At x 257 the next boundary is 262, so the caret goes to 1; at
    // 263 it goes to 268, which is 2. Past 298 the caret stays at the end, 7, and left of 256 it
    // stays at 0.
    const Case cases[] = {{200, 0}, {256, 0}, {257, 1}, {262, 1}, {263, 2}, {297, 7}, {298, 7}, {479, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        field->setText("C:\\Game");
        field->caret = 3;
        setMousePosition(c.x, 320);
        EXPECT_TRUE(root.mouse(3));
        EXPECT_EQ(field->caret, c.caret);
    }

    // Read-only fields place the caret too.
    field->readOnly = true;
    setMousePosition(263, 320);
    root.mouse(3);
    EXPECT_EQ(field->caret, 2);
}

TEST_F(EditFieldTest, EveryMouseEventOverTheFieldShowsTheBeamAndRunsTheAction)
{
    field->setText("C:\\Game");
    for (int event : {2, 3, 4, 5, 6, 9})
        EXPECT_TRUE(mouseAt(root, event, 480, 331)); // inclusive corner
    EXPECT_EQ(gReported.size(), 6u);
    EXPECT_EQ(platform.cursors, std::vector<CursorKind>(6, CursorKind::TextBeam));
    EXPECT_EQ(field->caret, 7);

    mouseAt(root, 2, 481, 331);
    EXPECT_EQ(gReported.size(), 6u);
}

TEST_F(EditFieldTest, CentredTextWithTheCaretPicture)
{
    field->setText("C:\\Game");
    field->caret = 2;
    EXPECT_TRUE(root.draw());
    const std::vector<TextRun> runs = textRuns(screen, font);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "C:\\Game");
    EXPECT_EQ(runs[0].x, 256);
    EXPECT_EQ(runs[0].y, 313);
    EXPECT_EQ(runs[0].clip.x, 77);
    EXPECT_EQ(runs[0].clip.width, 401);

    const auto carets = caretDraws();
    ASSERT_EQ(carets.size(), 1u);
    // The caret is drawn at 256 + 2 * 6 = 268, the left edge of the third character.
    EXPECT_EQ(carets[0]->x, 268);
    EXPECT_EQ(carets[0]->y, 309);
    // Four of its 20 rows lie above the text area and are cut.
    EXPECT_EQ(screen.pixel(268, 312), Bgr{});
    EXPECT_EQ(screen.pixel(268, 313), kCaretColour);
    EXPECT_EQ(screen.clip.height, 440) << "the clip is reset";

    // No caret while read-only or in the blink's dark phase.
    for (bool readOnly : {true, false}) {
        screen.calls.clear();
        field->readOnly = readOnly;
        // Both cases hide the caret: a read-only field with the caret visible, and an editable one
        // in the blink's hidden phase.
        field->caretVisible = !readOnly ? false : true;
        root.draw();
        EXPECT_TRUE(caretDraws().empty());
        EXPECT_EQ(textRuns(screen, font).size(), 1u);
    }
}

TEST_F(EditFieldTest, TextWiderThanTheAreaIsRightAlignedAndCutOnTheLeft)
{
    // 70 characters, 420 pixels, in an area 401 wide: drawn from
    // 77 + 401 - 420 - 3 = 55, caret placement measured from 58.
    const std::string text(70, 'x');
    field->setText(text);
    root.draw();
    const std::vector<TextRun> runs = textRuns(screen, font);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].x, 55);
    // Column 76 is outside the clip, so the left part of the text is cut.
    EXPECT_EQ(screen.pixel(76, 315), Bgr{});
    EXPECT_NE(screen.pixel(77, 315), Bgr{});
    const auto carets = caretDraws();
    ASSERT_EQ(carets.size(), 1u);
    // setText put the caret at the end of the 70 characters.
    EXPECT_EQ(carets[0]->x, 55 + 420);

    // 30 pixels from the placement origin 58 is exactly 5 characters.
    setMousePosition(58 + 6 * 5, 320);
    root.mouse(3);
    EXPECT_EQ(field->caret, 5);

    // A left-aligned field never moves its text.
    field->alignment = 0;
    screen.calls.clear();
    root.draw();
    EXPECT_EQ(textRuns(screen, font).at(0).x, 77);
}

TEST_F(EditFieldTest, TheCaretBlinksEveryHalfSecondUnlessAKeyIsHeld)
{
    struct Step {
        uint32_t now;
        bool held;
        bool visible;
    };
    // More than 500 ms must pass between changes.
    const Step steps[] = {
        {500, false, true},  {501, false, false}, {1001, false, false}, {1002, false, true},
        {1503, true, true},  {2004, true, true},  {2100, false, true},  {2505, false, false},
        {3006, true, true},  {3507, false, false},
    };
    // Reading the steps: from 0 to 500 nothing changes, and 501 toggles and restarts the timer.
    // While a key is held the caret stays visible and the timer restarts at each update. After the
    // hold at 2004, the caret next toggles at 2505, which is 501 ms later.
    field->lastBlink = 0;
    field->caretVisible = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        platform.now = s.now;
        setKeyHeld(s.held);
        root.update();
        EXPECT_EQ(field->caretVisible, s.visible);
    }

    // The clock wraps around after 49.7 days.
    field->lastBlink = 0xFFFFFF00u;
    // The subtraction is unsigned, so 0x100 - 0xFFFFFF00 is 0x200, which is more than 500.
    platform.now = 0x100; // 512 ms later
    setKeyHeld(false);
    const bool before = field->caretVisible;
    root.update();
    EXPECT_NE(field->caretVisible, before);

    field->readOnly = true;
    platform.now += 10000;
    const bool frozen = field->caretVisible;
    // A read-only field does not blink, and update() returns false.
    EXPECT_FALSE(field->update());
    EXPECT_EQ(field->caretVisible, frozen);
}

TEST_F(EditFieldTest, WithoutAFontTheFieldDrawsNothingButStillEdits)
{
    field->font = nullptr;
    field->setText("C:\\");
    EXPECT_FALSE(field->draw());
    EXPECT_TRUE(screen.calls.empty());
    root.key('x');
    EXPECT_EQ(field->getText(), "C:\\x");
    // Every width is 0: left of the centre the caret goes to the start,
    // right of it to the end.
    setMousePosition(100, 320);
    root.mouse(3);
    EXPECT_EQ(field->caret, 0);
    setMousePosition(400, 320);
    root.mouse(3);
    EXPECT_EQ(field->caret, 4);
}

} // namespace
