#include "SelfRemovalScript.h"

#include <gtest/gtest.h>

namespace {

TEST(SelfRemovalScript, OddPathsStayLiteral)
{
    SelfRemovalPaths paths;
    paths.uninstaller = u"C:\\Games\\100% (Demo) & More\\uninstall.exe";
    paths.uninstallerFolder = u"C:\\Games\\100% (Demo) & More";
    paths.installDir = u"C:\\Games\\100% (Demo) & More";
    paths.script = u"c:\\$$uninst$$.bat";
    EXPECT_EQ(u":Repeat\r\n"
              u"del \"C:\\Games\\100%% (Demo) & More\\uninstall.exe\"\r\n"
              u"if exist \"C:\\Games\\100%% (Demo) & More\\uninstall.exe\" goto Repeat\r\n"
              u"rmdir \"C:\\Games\\100%% (Demo) & More\"\r\n"
              u"rmdir \"C:\\Games\\100%% (Demo) & More\"\r\n"
              u"del \"c:\\$$uninst$$.bat\"\r\n",
              selfRemovalScript(paths));
}

TEST(SelfRemovalScript, UnsafePathsLeaveTheirLinesOut)
{
    SelfRemovalPaths paths;
    paths.uninstaller = u"";
    paths.uninstallerFolder = u"C:\\A";
    paths.installDir = u"C:\\x\" & del C:\\*.* & \"";
    paths.script = u"C:\\T\\s.bat";
    EXPECT_EQ(u":Repeat\r\nrmdir \"C:\\A\"\r\ndel \"C:\\T\\s.bat\"\r\n", selfRemovalScript(paths));
}

TEST(SelfRemovalScript, BatchArguments)
{
    std::u16string argument;
    EXPECT_TRUE(batchArgument(u"C:\\%PATH%\\^!", argument));
    EXPECT_EQ(u"\"C:\\%%PATH%%\\^!\"", argument);
    for (const char16_t* bad : {u"", u"C:\\a\"b", u"C:\\a\r\nb", u"C:\\a*", u"C:\\a?b"})
        EXPECT_FALSE(batchArgument(bad, argument));
}

} // namespace
