// The host's stand-in code page behaves as Windows-1252 does on Windows.
#include "StringTable.h"
#include "TempFile.h"

#include <gtest/gtest.h>

TEST(StringTableStandIn, ConvertsLikeWindows1252)
{
    // Byte 0x81 has no character in Windows-1252, yet it converts to U+0081, while 0x80 gives the
    // euro sign.
    TempFile ansi("EURO \x80\nC1 \x81\nLATIN \xE9t\xE9\n");
    StringTable table;
    ASSERT_TRUE(table.load(ansi.path().c_str()));
    EXPECT_EQ(std::u16string(u"\u20AC"), table.wideText("EURO"));
    EXPECT_EQ(std::u16string(u"\u0081"), table.wideText("C1"));
    EXPECT_EQ(std::u16string(u"\u00E9t\u00E9"), table.wideText("LATIN"));
    EXPECT_STREQ("\x80", table.text("EURO"));
    EXPECT_STREQ("\xE9t\xE9", table.text("LATIN"));

    TempFile wide(utf16File(u"NOMAP \u0105\u4E00!\n"));
    ASSERT_TRUE(table.load(wide.path().c_str()));
    EXPECT_STREQ("?" "?!", table.text("NOMAP"));
}
