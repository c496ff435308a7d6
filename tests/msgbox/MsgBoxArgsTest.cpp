/*
 * Tests for turning the message box's command line into texts and rectangles, and for the layout
 * and hit testing built on that result. Argv owns a list of strings and hands out the argc/argv
 * pair that parseMsgBoxArgs reads, and questionArgs supplies a valid two-button list that each
 * test alters in one place. The parser tests expect a rectangle to be exactly four decimal ints in
 * parentheses. A malformed rectangle falls back to its element's standard place, and overlong
 * texts are cut with "...". The layout tests feed hand-built MsgBoxArgs to layoutMsgBox and check
 * clipping, half-open button edges and which answer each button or a dismissal gives.
 */
#include "MsgBoxArgs.h"
#include "MsgBoxLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// The message rectangle in questionArgs and the expected standard place of a message, used as an
// expected value in several tests.
constexpr BoxRect kStandardMessage{8, 70, 376, 32};

// The strings are moved in before any pointer is taken and are not changed afterwards, so each
// c_str pointer stays valid for the object's life; no trailing null pointer is added, so readers
// must rely on argc.
struct Argv {
    explicit Argv(std::vector<std::string> args) : strings(std::move(args))
    {
        for (const std::string& s : strings)
            pointers.push_back(s.c_str());
    }
    int argc() const { return static_cast<int>(pointers.size()); }
    const char* const* argv() const { return pointers.data(); }

    std::vector<std::string> strings;
    std::vector<const char*> pointers;
};

// Entry 1 is the box type; then come four text/rectangle pairs (title, message, first button,
// second button), putting the rectangles at indices 3, 5, 7 and 9.
std::vector<std::string> questionArgs()
{
    return {"MsgBox.exe", "2", "Ventralis", "(60,12,268,18)", "Really quit?", "(8,70,376,32)",
            "Yes", "(74,170,110,17)", "No", "(204,170,110,17)"};
}

// Shift-JIS lead bytes.
bool isShiftJisLead(unsigned char b)
{
    // Passed to cutText as its lead-byte test; 0x82 in the test text below falls in the first
    // range.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Spaces and tabs around any token are allowed, x and y may be negative, width and height may be
// zero, and the exact int limits must parse without overflow.
TEST(BoxRectParse, AcceptsFourNumbersInParentheses)
{
    struct Case {
        const char* text;
        BoxRect expected;
    };
    const Case cases[] = {
        {"(8,70,376,32)", {8, 70, 376, 32}},
        {" ( 8 , 70 ,\t376, 32 ) ", {8, 70, 376, 32}},
        {"(-5,-7,0,0)", {-5, -7, 0, 0}},
        {"(2147483647,-2147483648,2147483647,2147483647)", {INT_MAX, INT_MIN, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        // Prefilled with ones so that a field the parser failed to write would show up as a
        // mismatch.
        BoxRect rect{1, 1, 1, 1};
        EXPECT_TRUE(parseBoxRect(c.text, rect)) << c.text;
        EXPECT_EQ(c.expected, rect) << c.text;
    }
}

// Refused: missing or extra numbers or parentheses, empty fields, a plus sign, hex, decimals,
// trailing text, negative width or height, and values one past the int range; the target must keep
// its earlier contents in every case.
TEST(BoxRectParse, RejectsMalformedTextAndKeepsTarget)
{
    const char* cases[] = {
        "", "()", "(1,2,3)", "(1,2,3,4,5)", "1,2,3,4", "(1,2,3,4", "1,2,3,4)", "(a,2,3,4)", "(1,,3,4)",
        "(1,2,3,-4)", "(1,2,-3,4)", "(1 2,3,4)", "(+1,2,3,4)", "(1,2,3,4)x", "(1.5,2,3,4)", "(-,2,3,4)",
        "(2147483648,0,1,1)", "(-2147483649,0,1,1)", "(99999999999999999999,0,1,1)", "(0x10,0,1,1)",
    };
    for (const char* text : cases) {
        BoxRect rect{1, 2, 3, 4};
        EXPECT_FALSE(parseBoxRect(text, rect)) << text;
        EXPECT_EQ((BoxRect{1, 2, 3, 4}), rect) << text;
    }
    BoxRect rect;
    // A null text is refused instead of being read.
    EXPECT_FALSE(parseBoxRect(nullptr, rect));
}

TEST(MsgBoxArgsParse, ReadsAllNineArguments)
{
    Argv args(questionArgs());
    MsgBoxArgs box;
    ASSERT_TRUE(parseMsgBoxArgs(args.argc(), args.argv(), box));
    EXPECT_EQ(BoxKind::TwoButtons, box.kind);
    EXPECT_EQ("Ventralis", box.title.text);
    EXPECT_EQ((BoxRect{60, 12, 268, 18}), box.title.rect);
    EXPECT_EQ("Really quit?", box.message.text);
    EXPECT_EQ(kStandardMessage, box.message.rect);
    EXPECT_EQ("Yes", box.firstButton.text);
    EXPECT_EQ((BoxRect{74, 170, 110, 17}), box.firstButton.rect);
    EXPECT_EQ("No", box.secondButton.text);
    EXPECT_EQ((BoxRect{204, 170, 110, 17}), box.secondButton.rect);
}

// A list needs all ten entries, the program name plus nine arguments, so every count from 1 to 9
// fails, as does argc 0 with a null argv.
TEST(MsgBoxArgsParse, UnusableArgumentListsAreRefused)
{
    MsgBoxArgs box;
    EXPECT_FALSE(parseMsgBoxArgs(0, nullptr, box));
    for (size_t count = 1; count < 10; ++count) {
        std::vector<std::string> list = questionArgs();
        list.resize(count);
        Argv args(list);
        EXPECT_FALSE(parseMsgBoxArgs(args.argc(), args.argv(), box)) << count << " arguments";
    }
    // The type must be exactly "1" or "2": leading zeros, surrounding spaces, words and other
    // digits are all refused.
    for (const char* type : {"", "0", "3", "02", " 2", "2 ", "two"}) {
        std::vector<std::string> list = questionArgs();
        list[1] = type;
        Argv args(list);
        EXPECT_FALSE(parseMsgBoxArgs(args.argc(), args.argv(), box)) << "type '" << type << "'";
    }
}

// A one-button list may leave the second button's text empty and carry trailing arguments; both
// are accepted and the empty text is stored as is.
TEST(MsgBoxArgsParse, ExtraArgumentsAndEmptyTextsAreFine)
{
    std::vector<std::string> list = questionArgs();
    list[1] = "1";
    list[8] = "";
    list.push_back("extra");
    Argv args(list);
    MsgBoxArgs box;
    ASSERT_TRUE(parseMsgBoxArgs(args.argc(), args.argv(), box));
    EXPECT_EQ(BoxKind::OneButton, box.kind);
    EXPECT_EQ("", box.secondButton.text);
}

// Each rectangle in turn is made malformed while the other three are "(1,2,3,4)", so the check
// shows that only the broken one takes its standard place. For type 1 only index 7 is checked, and
// its standard place {140,170,110,17} differs from the two-button first button's {74,170,110,17}.
TEST(MsgBoxArgsParse, MalformedRectTakesItsElementsStandardPlace)
{
    // For each box type: the argument index of a rect and its standard place.
    const std::pair<const char*, std::vector<std::pair<int, BoxRect>>> cases[] = {
        {"2", {{3, {60, 12, 268, 18}}, {5, {8, 70, 376, 32}}, {7, {74, 170, 110, 17}}, {9, {204, 170, 110, 17}}}},
        {"1", {{7, {140, 170, 110, 17}}}},
    };
    for (const auto& [type, rects] : cases) {
        for (const auto& [index, expected] : rects) {
            std::vector<std::string> list = questionArgs();
            list[1] = type;
            for (int i : {3, 5, 7, 9})
                list[i] = "(1,2,3,4)";
            list[index] = "(8,70,376";
            Argv args(list);
            MsgBoxArgs box;
            ASSERT_TRUE(parseMsgBoxArgs(args.argc(), args.argv(), box));
            const BoxRect got[] = {box.title.rect, box.message.rect, box.firstButton.rect, box.secondButton.rect};
            // (i - 3) / 2 maps argument indices 3, 5, 7 and 9 onto title, message, first and
            // second button; for example, 7 maps to 2, the first button.
            for (int i : {3, 5, 7, 9})
                EXPECT_EQ(i == index ? expected : (BoxRect{1, 2, 3, 4}), got[(i - 3) / 2])
                    << "type " << type << ", malformed argument " << index << ", checking " << i;
        }
    }
}

// A 100 KiB title and a text one byte over kMaxTextBytes are both cut to the limit plus "...",
// while a message exactly at the limit is kept whole.
TEST(MsgBoxArgsParse, OverlongTextsAreCut)
{
    std::vector<std::string> list = questionArgs();
    list[2] = std::string(100 * 1024, 'T');
    list[4] = std::string(kMaxTextBytes, 'm');
    list[6] = std::string(kMaxTextBytes + 1, 'b');
    Argv args(list);
    MsgBoxArgs box;
    ASSERT_TRUE(parseMsgBoxArgs(args.argc(), args.argv(), box));
    EXPECT_EQ(std::string(kMaxTextBytes, 'T') + "...", box.title.text);
    EXPECT_EQ(list[4], box.message.text);
    EXPECT_EQ(std::string(kMaxTextBytes, 'b') + "...", box.firstButton.text);
}

// The text is "a" plus ten 0x82 0xA0 pairs, 21 bytes. With limit 6 and the lead-byte test the cut
// keeps 5 bytes, because a sixth byte would be a lead 0x82 without its partner; limit 7 keeps
// three whole pairs. Without a test the cut keeps 6 raw bytes, ending on a lone 0x82, and a limit
// equal to the length returns the text with no "...".
TEST(MsgBoxArgsParse, CutNeverSplitsATwoByteCharacter)
{
    // "a" then Shift-JIS pairs: the limit falls on the second byte of a pair.
    std::string text = "a";
    for (int i = 0; i < 10; ++i)
        text += "\x82\xA0";
    EXPECT_EQ("a\x82\xA0\x82\xA0...", cutText(text.c_str(), 6, isShiftJisLead));
    EXPECT_EQ("a\x82\xA0\x82\xA0\x82\xA0...", cutText(text.c_str(), 7, isShiftJisLead));
    EXPECT_EQ("a\x82\xA0\x82\xA0\x82...", cutText(text.c_str(), 6, nullptr));
    EXPECT_EQ(text, cutText(text.c_str(), text.size(), isShiftJisLead));
}

// Gives layout tests the standard title and message places and leaves every text at its default;
// only the kind and the button rectangles vary.
MsgBoxArgs boxWith(BoxKind kind, BoxRect first, BoxRect second)
{
    MsgBoxArgs box;
    box.kind = kind;
    box.title.rect = {60, 12, 268, 18};
    box.message.rect = kStandardMessage;
    box.firstButton.rect = first;
    box.secondButton.rect = second;
    return box;
}

// The inner area's right edge is 376 and its bottom 192, so the message {8,70,376,32} shrinks to
// width 368. The first button spans x -50 to 50 and y 190 to 290, which clips to {8,190,42,2}. The
// title's right edge is INT_MIN + INT_MAX = -1, left of the area, so it comes out empty. An empty
// second button is never hit.
TEST(MsgBoxLayoutTest, ElementsAreClippedToTheInnerArea)
{
    MsgBoxArgs box = boxWith(BoxKind::TwoButtons, {-50, 190, 100, 100}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX});
    box.title.rect = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const MsgBoxLayout layout = layoutMsgBox(box);
    EXPECT_EQ((BoxRect{8, 70, 368, 32}), layout.message);
    EXPECT_EQ((BoxRect{8, 190, 42, 2}), layout.buttons[0]);
    EXPECT_TRUE(layout.buttons[1].empty());
    EXPECT_TRUE(layout.title.empty());
    EXPECT_EQ(-1, buttonAt(layout, INT_MAX - 1, INT_MAX - 1));
}

// Button 0 covers x 74 to 183 and y 170 to 186; 184 and 187 lie just outside, and the gap between
// the buttons hits nothing. Button 0 answers 1 and button 1 answers 0.
TEST(MsgBoxLayoutTest, ButtonHitTestUsesHalfOpenEdges)
{
    const MsgBoxLayout layout = layoutMsgBox(boxWith(BoxKind::TwoButtons, {74, 170, 110, 17}, {204, 170, 110, 17}));
    struct Case {
        int x, y, button;
    };
    const Case cases[] = {
        {74, 170, 0}, {183, 186, 0}, {184, 180, -1}, {73, 180, -1}, {100, 187, -1}, {100, 169, -1},
        {204, 170, 1}, {313, 186, 1}, {314, 180, -1}, {-1, -1, -1}, {190, 100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.button, buttonAt(layout, c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(1, answerOfButton(0));
    EXPECT_EQ(0, answerOfButton(1));
}

// A one-button box lays out a single button even though a second rectangle is passed. Dismissing
// it gives the first answer, while dismissing a two-button box gives the second.
TEST(MsgBoxLayoutTest, OneButtonBoxHasNoSecondButton)
{
    // The installer's notice passes the same rectangle for both buttons.
    const MsgBoxLayout layout = layoutMsgBox(boxWith(BoxKind::OneButton, {185, 170, 25, 17}, {300, 170, 50, 17}));
    EXPECT_EQ(1, layout.buttonCount);
    EXPECT_EQ(0, buttonAt(layout, 190, 175));
    EXPECT_EQ(-1, buttonAt(layout, 310, 175));
    EXPECT_EQ(kAnswerFirst, dismissAnswer(BoxKind::OneButton));
    EXPECT_EQ(kAnswerSecond, dismissAnswer(BoxKind::TwoButtons));
}

} // namespace
