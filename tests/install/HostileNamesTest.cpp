// Names a standard user or an archive can hand the elevated installer:
// archive entries, the stored media folder and the installation folder.
#include "FolderRules.h"
#include "PackageEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

// Both forms of the entry check agree; the existing narrow table covers
// the climbing forms, these the prefixes and streams.
TEST(HostileNames, ArchiveEntryNames)
{
    for (const char* safe : {"Game.exe", "Data/Maps/one.map", "a..b\\c", "...x", "x..", "Sub\\.\\file"}) {
        EXPECT_TRUE(isSafeEntryName(std::string(safe))) << safe;
        EXPECT_TRUE(isSafeEntryName(wide(safe))) << safe;
    }
    for (const char* unsafe : {"\\\\server\\share\\x.dll", "\\\\?\\C:\\x.dll", "//?/C:/x", "\\\\.\\pipe\\x", "/abs/x",
                               "C:x.dll", "c:/x", "data\\file.txt:evil", "data:$DATA", "a/b/../../../x", "..",
                               "a/ ../x", "a\\..\\"}) {
        EXPECT_FALSE(isSafeEntryName(std::string(unsafe))) << unsafe;
        EXPECT_FALSE(isSafeEntryName(wide(unsafe))) << unsafe;
    }
    // Letters beyond ASCII are names like any other.
    EXPECT_TRUE(isSafeEntryName(std::wstring(L"Daten\\\u00DCber.txt")));
}

TEST(HostileNames, LinkEntries)
{
    struct Case {
        unsigned redirType, hostOs, attributes;
        bool link;
    };
    const Case cases[] = {
        {0, kHostWindows, 0x20, false},    // archive bit: a plain file
        {0, kHostWindows, 0x10, false},    // a folder
        {0, kHostUnix, 0100644, false},    // a plain Unix file
        {0, kHostUnix, 0102644, false},    // setgid: 0x400 on Unix is no reparse point
        {0, kHostUnix, 040755, false},     // a Unix folder
        {1, kHostUnix, 0120777, true},     // Unix symbolic link
        {2, kHostWindows, 0x20, true},     // Windows symbolic link
        {3, kHostWindows, 0x10, true},     // junction
        {4, kHostWindows, 0x20, true},     // hard link
        {5, kHostUnix, 0100644, true},     // copy of another entry
        {0, kHostWindows, 0x420, true},    // reparse point without a redirection record
        {0, kHostWindows, 0x410, true},    // folder link
        {0, kHostUnix, 0120777, true},     // Unix link mode without a redirection record
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.link, isLinkEntry(c.redirType, c.hostOs, c.attributes))
            << c.redirType << " " << c.hostOs << " " << std::oct << c.attributes;
}

TEST(HostileNames, MediaFolderIsABareName)
{
    for (const char* bare : {"MediaEngl", "MediaFran", "Media Engl", "M\xE9" "dia", ".media"})
        EXPECT_TRUE(isBareFolderName(bare)) << bare;
    for (const char* hostile : {"", ".", "..", "...", "MediaEngl.", "MediaEngl ", "..\\MediaEngl",
                                "MediaEngl\\..\\..", "C:\\Users\\me\\Media", "C:Media", "/tmp/media",
                                "\\\\server\\share", "\\\\?\\C:\\m", "Media:stream", "Media*", "Med\tia"})
        EXPECT_FALSE(isBareFolderName(hostile)) << hostile;
}

TEST(HostileNames, InstallFolderShape)
{
    for (const wchar_t* local : {L"C:\\Games\\Ventralis Demo", L"d:/Games/x", L"C:\\Program Files\\KestrelForge\\X",
                                 L"C:\\Games\\\\Doubled", L"C:\\Games\\", L"C:\\a..b", L"C:\\.hidden"})
        EXPECT_TRUE(isLocalFolderPath(local)) << local;
    for (const wchar_t* hostile :
         {L"", L"C:", L"C:\\", L"C:/", L"C:\\\\", L"C:Games", L"Games\\X", L"\\Games\\X", L"\\\\server\\share\\X",
          L"\\\\?\\C:\\Games", L"\\\\.\\C:\\Games", L"\\??\\C:\\Games", L"1:\\Games", L"C:\\Games\\..\\Windows",
          L"C:\\Games\\.\\X", L"C:\\Windows.", L"C:\\Windows ", L"C:\\Games\\X:stream", L"C:\\Ga?es",
          L"C:\\Games*", L"C:\\Ga\x01mes"})
        EXPECT_FALSE(isLocalFolderPath(hostile)) << hostile;
}

TEST(HostileNames, FoldersCompareByNormalisedName)
{
    EXPECT_EQ(L"C:\\PROGRAM FILES", comparableFolder(L"c:/Program Files//"));
    EXPECT_EQ(L"C:", comparableFolder(L"C:\\"));
    EXPECT_EQ(comparableFolder(L"C:\\WINDOWS"), comparableFolder(L"c:\\\\windows\\"));

    const std::wstring windows = comparableFolder(L"C:\\Windows");
    EXPECT_TRUE(isSameOrBelow(windows, windows));
    EXPECT_TRUE(isSameOrBelow(comparableFolder(L"c:\\windows\\system32\\drivers"), windows));
    EXPECT_FALSE(isSameOrBelow(comparableFolder(L"C:\\Windows2\\x"), windows));
    EXPECT_FALSE(isSameOrBelow(comparableFolder(L"C:\\Win"), windows));
    EXPECT_TRUE(isSameOrBelow(comparableFolder(L"C:\\Games"), comparableFolder(L"C:\\")));
    EXPECT_FALSE(isSameOrBelow(windows, std::wstring()));
}
