/*
 * Checks the command line built for each uninstall box and the quoting of its texts. The
 * confirmation box gets two buttons, while the failure and success boxes give the same line with
 * one button moved and an empty, zero-sized second slot.
 */
#include "BoxCommandLine.h"

#include <gtest/gtest.h>

namespace {

const BoxTexts kTexts{u"Ventralis Demo", u"Remove it?", u"Yes", u"No"};

TEST(BoxCommandLine, TheThreeBoxes)
{
    EXPECT_EQ(u"MsgBox.exe 2 \"Ventralis Demo\" (60,12,268,18) \"Remove it?\" (8,70,376,32) "
              u"\"Yes\" (74,170,110,17) \"No\" (204,170,110,17)",
              boxCommandLine(UninstallBox::Confirmation, kTexts));
    const std::u16string notice = u"MsgBox.exe 1 \"Ventralis Demo\" (60,12,268,18) \"Remove it?\" (8,70,376,32) "
                                  u"\"Yes\" (140,170,110,17) \"\" (0,0,0,0)";
    EXPECT_EQ(notice, boxCommandLine(UninstallBox::Failure, kTexts));
    EXPECT_EQ(notice, boxCommandLine(UninstallBox::Success, kTexts));
}

// Quotes and backslashes just before a quote or the closing quote are escaped, so a trailing
// backslash doubles; other backslashes stay single.
TEST(BoxCommandLine, TextsStayOneArgument)
{
    struct Case {
        std::u16string text;
        std::u16string quoted;
    } cases[] = {
        {u"", u"\"\""},
        {u"plain text", u"\"plain text\""},
        {u"say \"hi\"", u"\"say \\\"hi\\\"\""},
        {u"C:\\dir\\", u"\"C:\\dir\\\\\""},
        {u"a\\\\\"b", u"\"a\\\\\\\\\\\"b\""},
        {u"a\\b", u"\"a\\b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.quoted, quoteBoxText(c.text));
}

} // namespace
