#include "SelfRemovalScript.h"

#include <gtest/gtest.h>

namespace {

// The folders are tried again, a bounded number of times, while either is
// still there; the wait for the program file itself has no bound.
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
              u"set KfrFolderTries=0\r\n"
              u":Folders\r\n"
              u"rmdir \"C:\\Games\\100%% (Demo) & More\"\r\n"
              u"rmdir \"C:\\Games\\100%% (Demo) & More\"\r\n"
              u"set /a KfrFolderTries+=1\r\n"
              u"if %KfrFolderTries% geq 10 goto Done\r\n"
              u"if exist \"C:\\Games\\100%% (Demo) & More\" goto Wait\r\n"
              u"if exist \"C:\\Games\\100%% (Demo) & More\" goto Wait\r\n"
              u"goto Done\r\n"
              u":Wait\r\n"
              u"ping -n 2 127.0.0.1 >nul\r\n"
              u"goto Folders\r\n"
              u":Done\r\n"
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
    EXPECT_EQ(u":Repeat\r\n"
              u"set KfrFolderTries=0\r\n:Folders\r\n"
              u"rmdir \"C:\\A\"\r\n"
              u"set /a KfrFolderTries+=1\r\nif %KfrFolderTries% geq 10 goto Done\r\n"
              u"if exist \"C:\\A\" goto Wait\r\n"
              u"goto Done\r\n:Wait\r\nping -n 2 127.0.0.1 >nul\r\ngoto Folders\r\n:Done\r\n"
              u"del \"C:\\T\\s.bat\"\r\n",
              selfRemovalScript(paths));

    // Without a folder to remove there is nothing to retry.
    paths.uninstaller = u"C:\\U\\%TEMP%.exe";
    paths.uninstallerFolder = u"C:\\U\\?";
    paths.installDir = u"";
    paths.script = u"C:\\T\\\x1b.bat";
    EXPECT_EQ(u":Repeat\r\ndel \"C:\\U\\%%TEMP%%.exe\"\r\nif exist \"C:\\U\\%%TEMP%%.exe\" goto Repeat\r\n",
              selfRemovalScript(paths));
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
