// The string table on Windows' own code-page conversions. ctest runs this
// under several system code pages; KFR_EXPECT_ACP names the one expected.
#include "StringTable.h"
#include "TempFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string toAnsi(const std::u16string& text)
{
    const wchar_t* w = reinterpret_cast<const wchar_t*>(text.data());
    int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

UINT expectedCodePage()
{
    const char* value = std::getenv("KFR_EXPECT_ACP");
    return value ? static_cast<UINT>(std::atoi(value)) : 0;
}

TEST(StringTableCodePage, RunsUnderTheExpectedCodePage)
{
    if (expectedCodePage() == 0)
        GTEST_SKIP() << "KFR_EXPECT_ACP not set";
    EXPECT_EQ(expectedCodePage(), GetACP());
}

// Per code page: a value the code page can express, its bytes, and a value
// whose ANSI form exceeds 255 bytes with the cut expected.
struct CodePageCase {
    UINT codePage;
    std::u16string value;
    std::string bytes;
    std::u16string longValue;
    size_t longBytes;
};

const CodePageCase kCases[] = {
    {1252, u"\u00E9t\u00E9 \u20AC", "\xE9t\xE9 \x80", std::u16string(300, u'\u00E9'), 255},
    {1250, u"\u0105\u0161\u017C", "\xB9\x9A\xBF", std::u16string(300, u'\u0105'), 255},
    // Two bytes a character: the cut stops before a character would be split.
    {932, u"\u3042\u30A2", "\x82\xA0\x83\x41", std::u16string(200, u'\u3042'), 254},
};

TEST(StringTableCodePage, AnsiAndUtf16FilesGiveTheSameTable)
{
    for (const CodePageCase& c : kCases) {
        if (c.codePage != GetACP())
            continue;
        const std::u16string content = u"VALUE " + c.value + u"\r\nLONG " + c.longValue + u"\r\n";
        TempFile ansiFile(toAnsi(content));
        TempFile wideFile(utf16File(content));
        for (const TempFile* file : {&ansiFile, &wideFile}) {
            StringTable table;
            ASSERT_TRUE(table.load(file->path().c_str()));
            EXPECT_EQ(c.value, std::u16string(table.wideText("VALUE")));
            EXPECT_EQ(c.bytes, table.text("VALUE"));
            EXPECT_EQ(c.longValue, std::u16string(table.wideText("LONG")));
            const std::string cut = table.text("LONG");
            EXPECT_EQ(c.longBytes, cut.size());
            EXPECT_EQ(toAnsi(c.longValue).substr(0, c.longBytes), cut);
        }
        return;
    }
    GTEST_SKIP() << "no expectations for code page " << GetACP();
}

TEST(StringTableCodePage, UnmappableCharactersBecomeTheDefaultCharacter)
{
    if (GetACP() == 932)
        GTEST_SKIP() << "U+4E00 exists in this code page";
    TempFile file(utf16File(u"K \u4E00x\n"));
    StringTable table;
    ASSERT_TRUE(table.load(file.path().c_str()));
    EXPECT_STREQ("?x", table.text("K"));
}

} // namespace
