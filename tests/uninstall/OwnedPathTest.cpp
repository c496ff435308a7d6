#include "OwnedPath.h"
#include "RemovalPaths.h"

#include <gtest/gtest.h>

namespace {

// The log lines and extra paths a removal meets, joined as the uninstaller
// joins them, and whether the result names one local thing plainly.
TEST(OwnedPath, OnlyPlainFullPathsAreTaken)
{
    const std::u16string dir = u"C:\\Games\\Demo";
    const struct {
        const char16_t* entry;
        bool taken;
    } cases[] = {
        {u"Data\\x.txt", true},
        {u"Media\\", true},                       // a folder, as setup records one
        {u"C:\\Users\\Kim\\Desktop\\Demo.lnk", true}, // where it lies is judged on the disk
        {u"Donn\u00e9es\\Caf\u00e9.txt", true},
        {u"VENTRA~1\\GAME~1.LNK", true},
        {u"a..b\\.x", true},
        {u"..\\..\\outside", false},
        {u"Data\\..", false},
        {u"Data\\.\\x", false},
        {u"Data\\.. \\x", false},                  // trimmed by the system to ".."
        {u"Data\\...\\x", false},
        {u"Data\\x. ", false},
        {u"C:outside", false},                    // drive-relative
        {u"C:x", false},                          // three characters: relative, then a stream
        {u"\\outside", false},                    // rooted
        {u"\\\\?\\C:\\outside\\f", false},
        {u"\\\\.\\C:\\outside\\f", false},
        {u"\\\\localhost\\C$\\outside\\f", false},
        {u"x.txt:stream", false},
        {u"x.txt::$DATA", false},
        {u"Data\\\\x", false},
        {u"Data\\*.txt", false},
        {u"Data\\a\nb", false},
        {u"C:\\", false},                         // three characters: relative, then a stream
        {u"D:\\", false},
    };
    for (const auto& c : cases) {
        std::u16string path = removal_paths::entryPath(dir, c.entry);
        EXPECT_EQ(c.taken, owned_path::isPlainFullPath(path)) << std::string(path.begin(), path.end());
    }
    // Forward slashes and a trailing separator are accepted in full paths.
    for (const char16_t* full : {u"C:\\a", u"c:/a/b/", u"Z:\\x y\\z"})
        EXPECT_TRUE(owned_path::isPlainFullPath(full));
    // Rejected are an empty path, a bare root, a drive with no separator, a non-letter drive, a
    // UNC share and a doubled separator.
    for (const char16_t* bad : {u"", u"C:\\", u"C:", u"1:\\a", u"\\\\server\\share\\a", u"C:\\a\\\\"})
        EXPECT_FALSE(owned_path::isPlainFullPath(bad));
}

TEST(OwnedPath, BelowAFolderNameByName)
{
    const std::u16string root = u"C:\\Games\\Demo";
    const struct {
        const char16_t* path;
        bool below;
        bool same;
    } cases[] = {
        {u"C:\\Games\\Demo\\x.txt", true, false},
        {u"c:\\GAMES\\demo\\Data\\", true, false},
        {u"C:\\Games\\Demo", false, true},
        {u"C:\\Games\\Demo\\", false, true},
        {u"C:\\Games\\Demo2\\x.txt", false, false},
        {u"C:\\Games\\Dem", false, false},
        {u"C:\\Games", false, false},
        {u"C:\\", false, false},
        {u"D:\\Games\\Demo\\x.txt", false, false},
        {u"C:\\Games\\D\u00c9mo\\x", false, false},
    };
    // ASCII letter case is ignored, so c:\GAMES\demo matches, and a trailing separator still
    // counts as the same folder. Demo2 and Dem show that the match must end at a separator, not
    // merely share a prefix.
    for (const auto& c : cases) {
        std::u16string path = c.path;
        EXPECT_EQ(c.below, owned_path::liesBelow(path, root)) << std::string(path.begin(), path.end());
        EXPECT_EQ(c.same, owned_path::samePath(path, root)) << std::string(path.begin(), path.end());
    }
    // An empty root has nothing below it.
    EXPECT_FALSE(owned_path::liesBelow(u"C:\\x", u""));
}

TEST(OwnedPath, ShortcutsAndFinalPaths)
{
    // A shortcut name ends in .lnk or .url in either case and needs a non-empty stem; .lnk.txt and
    // a bare .lnk do not count.
    for (const char16_t* name : {u"C:\\D\\Demo.lnk", u"C:\\D\\VENTRA~1.LNK", u"C:\\D\\Site.url"})
        EXPECT_TRUE(owned_path::isShortcutFile(name));
    for (const char16_t* name : {u"C:\\D\\Demo.exe", u"C:\\D\\.lnk", u"C:\\D\\x.lnk.txt", u"lnk"})
        EXPECT_FALSE(owned_path::isShortcutFile(name));

    EXPECT_EQ(u"C:\\Games\\Demo", owned_path::driveFormOf(u"\\\\?\\C:\\Games\\Demo"));
    EXPECT_EQ(u"C:\\", owned_path::driveFormOf(u"\\\\?\\C:\\"));
    EXPECT_EQ(u"", owned_path::driveFormOf(u"\\\\?\\UNC\\server\\share\\x"));
    EXPECT_EQ(u"", owned_path::driveFormOf(u"\\\\?\\Volume{1234}\\x"));
}

} // namespace
