/*
 * Checks the batch text that selfRemovalScript writes for an uninstaller that removes itself. The
 * script has a bounded loop deleting the program, then a bounded loop removing its folder, and
 * ends by deleting itself and its private folder. Each path goes through batchArgument, and the
 * tests show which lines drop out when a path is rejected or empty.
 */
#include "SelfRemovalScript.h"

#include <gtest/gtest.h>

namespace {

// These paths hold %, parentheses and &, which stay literal once quoted with % doubled. The
// uninstaller's folder and the installation folder are the same here, and only one rmdir line
// appears for them.
SelfRemovalPaths privatePaths()
{
    SelfRemovalPaths paths;
    paths.uninstaller = u"C:\\Games\\100% (Demo) & More\\uninstall.exe";
    paths.uninstallerFolder = u"C:\\Games\\100% (Demo) & More";
    paths.installDir = u"C:\\Games\\100% (Demo) & More";
    paths.privateFolder = u"C:\\Windows\\Temp\\{0A1B2C3D-0000-4000-8000-00000000ABCD}";
    paths.script = paths.privateFolder + u"\\$$uninst$$.bat";
    paths.commandProcessor = u"C:\\Windows\\system32\\cmd.exe";
    paths.ping = u"C:\\Windows\\system32\\ping.exe";
    return paths;
}

// Both waits are bounded; every program is named by its full path; the
// last line removes the script and its private folder.
TEST(SelfRemovalScript, OddPathsStayLiteral)
{
    // The program loop gives up after 60 tries and the folder loop after 10, with ping as the
    // wait. The last line works from the private folder's parent and removes the folder by its
    // bare name. If the folder is still there, it starts a detached cmd.exe that waits on ping and
    // tries once more.
    EXPECT_EQ(u"set KfrProgramTries=0\r\n"
              u":Repeat\r\n"
              u"del \"C:\\Games\\100%% (Demo) & More\\uninstall.exe\"\r\n"
              u"if not exist \"C:\\Games\\100%% (Demo) & More\\uninstall.exe\" goto Folders\r\n"
              u"set /a KfrProgramTries+=1\r\n"
              u"if %KfrProgramTries% geq 60 goto Folders\r\n"
              u"\"C:\\Windows\\system32\\ping.exe\" -n 2 127.0.0.1 >nul\r\n"
              u"goto Repeat\r\n"
              u":Folders\r\n"
              u"set KfrFolderTries=0\r\n"
              u":Tries\r\n"
              u"rmdir \"C:\\Games\\100%% (Demo) & More\"\r\n"
              u"set /a KfrFolderTries+=1\r\n"
              u"if %KfrFolderTries% geq 10 goto Done\r\n"
              u"if exist \"C:\\Games\\100%% (Demo) & More\" goto Wait\r\n"
              u"goto Done\r\n"
              u":Wait\r\n"
              u"\"C:\\Windows\\system32\\ping.exe\" -n 2 127.0.0.1 >nul\r\n"
              u"goto Tries\r\n"
              u":Done\r\n"
              u"cd /d \"C:\\Windows\\Temp\"\r\n"
              u"del \"C:\\Windows\\Temp\\{0A1B2C3D-0000-4000-8000-00000000ABCD}\\$$uninst$$.bat\" & "
              u"rmdir \"{0A1B2C3D-0000-4000-8000-00000000ABCD}\" & "
              u"if exist \"{0A1B2C3D-0000-4000-8000-00000000ABCD}\" start \"\" /b \"C:\\Windows\\system32\\cmd.exe\" "
              u"/d /c \"\"C:\\Windows\\system32\\ping.exe\" -n 3 127.0.0.1 >nul & "
              u"rmdir \"{0A1B2C3D-0000-4000-8000-00000000ABCD}\"\"\r\n",
              selfRemovalScript(privatePaths()));
}

TEST(SelfRemovalScript, UnsafePathsLeaveTheirLinesOut)
{
    SelfRemovalPaths paths = privatePaths();
    // An empty uninstaller drops the whole program loop and its :Folders label. An empty ping
    // leaves :Wait with no wait. The installation folder holds a quote, so it is rejected and only
    // C:\A is removed.
    paths.uninstaller = u"";
    paths.uninstallerFolder = u"C:\\A";
    paths.installDir = u"C:\\x\" & del C:\\*.* & \"";
    paths.ping = u"";
    // A private folder whose parent needs quotes keeps the delayed removal
    // out of the nested command line; it works from the parent.
    paths.privateFolder = u"C:\\Users\\A&B\\Temp\\{X}";
    paths.script = u"C:\\Users\\A&B\\Temp\\{X}\\s.bat";
    paths.commandProcessor = u"C:\\Program Files\\cmd.exe";
    // The parent needs quotes, so the removal from it is tried once, with no delayed retry.
    EXPECT_EQ(u"set KfrFolderTries=0\r\n:Tries\r\n"
              u"rmdir \"C:\\A\"\r\n"
              u"set /a KfrFolderTries+=1\r\nif %KfrFolderTries% geq 10 goto Done\r\n"
              u"if exist \"C:\\A\" goto Wait\r\n"
              u"goto Done\r\n:Wait\r\ngoto Tries\r\n:Done\r\n"
              u"cd /d \"C:\\Users\\A&B\\Temp\"\r\n"
              u"del \"C:\\Users\\A&B\\Temp\\{X}\\s.bat\" & rmdir \"{X}\"\r\n",
              selfRemovalScript(paths));

    // Without a folder to remove there is nothing to retry; a script outside
    // its private folder deletes only itself.
    paths = privatePaths();
    // % in the uninstaller's name is doubled. "?" rejects the uninstaller's folder and the
    // installation folder is empty, so only the script's own deletion follows :Folders, with no
    // cd.
    paths.uninstaller = u"C:\\U\\%TEMP%.exe";
    paths.uninstallerFolder = u"C:\\U\\?";
    paths.installDir = u"";
    paths.script = u"C:\\T\\s.bat";
    EXPECT_EQ(u"set KfrProgramTries=0\r\n:Repeat\r\ndel \"C:\\U\\%%TEMP%%.exe\"\r\n"
              u"if not exist \"C:\\U\\%%TEMP%%.exe\" goto Folders\r\n"
              u"set /a KfrProgramTries+=1\r\nif %KfrProgramTries% geq 60 goto Folders\r\n"
              u"\"C:\\Windows\\system32\\ping.exe\" -n 2 127.0.0.1 >nul\r\ngoto Repeat\r\n:Folders\r\n"
              u"del \"C:\\T\\s.bat\"\r\n",
              selfRemovalScript(paths));
}

TEST(SelfRemovalScript, BatchArguments)
{
    std::u16string argument;
    // Quotes the text and doubles each %, leaving ^ and ! as they are.
    EXPECT_TRUE(batchArgument(u"C:\\%PATH%\\^!", argument));
    EXPECT_EQ(u"\"C:\\%%PATH%%\\^!\"", argument);
    for (const char16_t* bad : {u"", u"C:\\a\"b", u"C:\\a\r\nb", u"C:\\a*", u"C:\\a?b"})
        EXPECT_FALSE(batchArgument(bad, argument));
}

} // namespace
