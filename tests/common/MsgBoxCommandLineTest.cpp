// The message-box argument list as setup and the uninstaller build it, and
// read back by MsgBox.exe's own parser.
#include "MsgBoxArgs.h"
#include "MsgBoxCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Widens each byte to one UTF-16 unit, which is only a correct conversion for ASCII; every text in
// these tables is ASCII, so one expected string can check both text forms.
std::u16string utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

TEST(MsgBoxCommandLine, EveryLayoutInBothTextForms)
{
    // The leading number is the box type, 2 meaning two buttons in the round-trip test below.
    // Notice repeats the first button's text and rectangle in the second slot. OutOfSpace and
    // Result leave the second slot as an empty text with a zero rectangle. Only OutOfSpace gets a
    // 64-high message area instead of 32.
    const struct {
        BoxLayout layout;
        const char* arguments;
    } cases[] = {
        {BoxLayout::Question, "2 \"T\" (60,12,268,18) \"Cancel?\" (8,70,376,32) \"Yes\" (74,170,110,17) "
                              "\"No\" (204,170,110,17)"},
        {BoxLayout::Notice, "1 \"T\" (60,12,268,18) \"Cancel?\" (8,70,376,32) \"Yes\" (185,170,25,17) "
                            "\"Yes\" (185,170,25,17)"},
        {BoxLayout::OutOfSpace, "1 \"T\" (60,12,268,18) \"Cancel?\" (8,70,376,64) \"Yes\" (140,170,110,17) "
                                "\"\" (0,0,0,0)"},
        {BoxLayout::Result, "1 \"T\" (60,12,268,18) \"Cancel?\" (8,70,376,32) \"Yes\" (140,170,110,17) "
                            "\"\" (0,0,0,0)"},
    };
    for (const auto& c : cases) {
        // "No" is passed every time, yet only the Question line carries it; the one-button layouts
        // drop it.
        EXPECT_EQ(c.arguments, msgBoxArguments(c.layout, BoxTexts<char>{"T", "Cancel?", "Yes", "No"}));
        EXPECT_EQ(utf16(c.arguments), msgBoxArguments(c.layout, BoxTexts<char16_t>{u"T", u"Cancel?", u"Yes", u"No"}));
    }
}

// Backslashes are doubled only where a quote follows them, including the closing quote; a quote in
// the text becomes backslash-quote. Example: the two characters backslash and quote give quote,
// two backslashes, backslash-quote, quote.
const struct {
    const char* text;
    const char* quoted;
} kQuoting[] = {
    {"", "\"\""},
    {"plain text", "\"plain text\""},
    {"Insert disk C:\\", "\"Insert disk C:\\\\\""}, // a trailing backslash must not escape the quote
    {"a \"quoted\" word", "\"a \\\"quoted\\\" word\""},
    {"C:\\Games\\x", "\"C:\\Games\\x\""},           // inner backslashes stay single
    {"\\\"", "\"\\\\\\\"\""},
    {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
};

// Both the narrow and the UTF-16 overload of quoteArgument must match the same table entry.
TEST(MsgBoxCommandLine, QuotingIsOneTableForBothTextForms)
{
    for (const auto& c : kQuoting) {
        EXPECT_EQ(c.quoted, quoteArgument(std::string(c.text))) << c.text;
        EXPECT_EQ(utf16(c.quoted), quoteArgument(utf16(c.text))) << c.text;
    }
}

// How the C runtime splits a command line into argv: blanks separate
// arguments outside quotes; 2n backslashes before a quote give n and the
// quote toggles quoting, 2n+1 give n and a literal quote; other backslashes
// are literal.
std::vector<std::string> splitLikeTheRuntime(const std::string& line)
{
    std::vector<std::string> args;
    size_t i = 0;
    for (;;) {
        // Leading blanks are skipped, and the arguments are returned once only blanks remain, so
        // trailing blanks never add an empty argument.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            return args;
        std::string arg;
        bool quoted = false;
        // Blanks end an argument only outside quotes, so a quoted title with spaces stays one
        // argument.
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            // Example: three backslashes and then a quote give one backslash (3 / 2) and, because
            // 3 is odd, a literal quote with quoting unchanged.
            if (i < line.size() && line[i] == '"') {
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1)
                    arg.push_back('"');
                else
                    quoted = !quoted;
                ++i;
            } else {
                arg.append(backslashes, '\\');
                // The check keeps an unquoted blank from being consumed, so the outer loop ends
                // the argument there. A run of backslashes at the end of the line is kept as it
                // is.
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')))
                    arg.push_back(line[i++]);
            }
        }
        // A bare pair of quotes still pushes an empty argument, which the empty text in kQuoting
        // needs.
        args.push_back(arg);
    }
}

TEST(MsgBoxCommandLine, MsgBoxReadsBackWhatTheCallersWrite)
{
    for (BoxLayout layout : {BoxLayout::Question, BoxLayout::Notice, BoxLayout::OutOfSpace, BoxLayout::Result}) {
        for (const auto& c : kQuoting) {
            // The second button is "No\", so its closing quote always follows a backslash, which
            // must come back doubled and then single.
            const BoxTexts<char> texts{std::string("Title ") + c.text, c.text, std::string(c.text) + " yes", "No\\"};
            std::vector<std::string> args = splitLikeTheRuntime("MsgBox.exe " + msgBoxArguments(layout, texts));
            std::vector<const char*> argv;
            for (const std::string& a : args)
                argv.push_back(a.c_str());

            MsgBoxArgs parsed;
            ASSERT_TRUE(parseMsgBoxArgs(static_cast<int>(argv.size()), argv.data(), parsed)) << c.text;
            // Ten arguments are the program name, the type and four text-and-rectangle pairs; a
            // rectangle holds no blank, so each stays one argument.
            ASSERT_EQ(10u, args.size()) << c.text;
            const BoxPlacement place = boxPlacement(layout);
            EXPECT_EQ(place.type == 2 ? BoxKind::TwoButtons : BoxKind::OneButton, parsed.kind);
            EXPECT_EQ(texts.title, parsed.title.text);
            EXPECT_EQ(texts.message, parsed.message.text);
            EXPECT_EQ(texts.first, parsed.firstButton.text);
            EXPECT_EQ(kBoxTitleRect, parsed.title.rect);
            EXPECT_EQ(place.message, parsed.message.rect);
            EXPECT_EQ(place.first, parsed.firstButton.rect);
            // Only the second button's rectangle is compared, because its text depends on the
            // layout: repeated, empty or "No\".
            EXPECT_EQ(place.second, parsed.secondButton.rect);
        }
    }
}

} // namespace
