/*
 * Fixes, case by case, how removal_paths handles paths. It covers turning log entries into full
 * paths, listing the folders above a path, spotting "." and ".." parts and accepting folder texts.
 */
#include "RemovalPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Folders = std::vector<std::u16string>;

TEST(RemovalPaths, EntriesAreFullOrBelowTheInstallationFolder)
{
    const std::u16string dir = u"D:\\Games\\Ventralis Demo";
    struct Case {
        std::u16string entry;
        std::u16string path;
    } cases[] = {
        {u"C:\\Games\\x.txt", u"C:\\Games\\x.txt"},
        {u"C:\\", u"D:\\Games\\Ventralis Demo\\C:\\"},  // three characters: relative
        {u"Data\\x.txt", u"D:\\Games\\Ventralis Demo\\Data\\x.txt"},
        {u"C:ab", u"C:ab"},
        {u"abc", u"D:\\Games\\Ventralis Demo\\abc"},
        {u"\\\\server\\share\\x", u"D:\\Games\\Ventralis Demo\\\\\\server\\share\\x"},
    };
    // A drive-lettered entry longer than three characters is kept as it stands. "C:\", plain names
    // and a path that begins with two backslashes are joined to dir with one backslash.
    for (const auto& c : cases)
        EXPECT_EQ(c.path, removal_paths::entryPath(dir, c.entry));
}

TEST(RemovalPaths, FoldersAboveStopBeforeTheRoot)
{
    struct Case {
        std::u16string path;
        Folders folders;
    } cases[] = {
        {u"C:\\a\\b\\c.txt", {u"C:\\a\\b", u"C:\\a"}},
        {u"C:\\a\\Group\\", {u"C:\\a\\Group", u"C:\\a"}},
        {u"C:\\x.txt", {}},
        {u"C:/a/b.txt", {u"C:/a"}},
        {u"\\\\server\\share\\d\\f", {u"\\\\server\\share\\d"}},
        {u"Data\\x.txt", {u"Data"}},
        {u"x.txt", {}},
        {u"\\top\\x", {u"\\top"}},
    };
    // Folders come nearest first and stop before a drive root. "/" separates too, and a trailing
    // backslash makes the named folder the first one. A path starting with two backslashes stops
    // at its share.
    for (const auto& c : cases)
        EXPECT_EQ(c.folders, removal_paths::foldersAbove(c.path));
}

TEST(RemovalPaths, DotComponents)
{
    EXPECT_TRUE(removal_paths::hasDotComponent(u"C:\\a\\..\\b\\x"));
    EXPECT_TRUE(removal_paths::hasDotComponent(u"C:\\a\\.\\x"));
    EXPECT_TRUE(removal_paths::hasDotComponent(u".."));
    // Only whole parts count: "a.b", "..." and ".x" are names.
    EXPECT_FALSE(removal_paths::hasDotComponent(u"C:\\a.b\\...\\.x"));
}

TEST(RemovalPaths, UsableFolderTexts)
{
    EXPECT_TRUE(removal_paths::isUsableFolderText(u"C:\\Program Files\\100% (x) & y"));
    // Empty text, a quote, a line break, wildcards and a pipe fail, while %, parentheses and &
    // pass.
    for (const char16_t* bad : {u"", u"C:\\a\"b", u"C:\\a\nb", u"C:\\*", u"C:\\a?", u"C:\\a|b"})
        EXPECT_FALSE(removal_paths::isUsableFolderText(bad));
}

} // namespace
