// String-table behaviour that does not depend on the ANSI code page: runs on
// the host and, cross-built, under Wine.
#include "StringTable.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::u16string widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// One file exercising the line rules; every case below must hold for both
// encodings.
const char* const kRules =
    "STR_OK OK\r\n"
    "EMPTY\r\n"
    "SPACED\t two trailing  \r\n"
    " INDENTED value\r\n"
    "Case lower\n"
    "CASE upper\n"
    "DUP first\n"
    "INNER a\tb  c\r\r\n"
    "CR_KEY\rvalue after cr\n"
    "DUP second\n"
    "LAST no line feed";

struct Expect {
    const char* key;
    const char* value;
};

const Expect kRuleCases[] = {
    {"STR_OK", "OK"},
    {"EMPTY", ""},
    {"SPACED", "two trailing  "},
    {"", "INDENTED value"},            // indentation lands under the empty key
    {"INDENTED", ""},
    {"Case", "lower"},
    {"CASE", "upper"},
    {"case", ""},
    {"DUP", "second"},
    {"INNER", "a\tb  c"},
    {"CR_KEY", "value after cr"},
    {"LAST", "no line feed"},
    {"MISSING", ""},
};

class Encoding : public ::testing::TestWithParam<bool> {};

TEST_P(Encoding, LineRulesGiveTheSameTableInBothEncodings)
{
    const bool utf16 = GetParam();
    TempFile file(utf16 ? utf16File(widen(kRules)) : std::string(kRules));
    StringTable table;
    ASSERT_TRUE(table.load(file.path().c_str()));

    for (const Expect& c : kRuleCases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(c.value, table.text(c.key));
        EXPECT_EQ(widen(c.value), std::u16string(table.wideText(c.key)));
        EXPECT_EQ(widen(c.value), std::u16string(table.wideText(widen(c.key).c_str())));
    }
    EXPECT_EQ(11u, table.valueCount());
    // Values are numbered in file order; the duplicate points at its last line.
    EXPECT_EQ(0, table.find(u"STR_OK"));
    EXPECT_EQ(9, table.find(u"DUP"));
    EXPECT_EQ(-1, table.find(u"MISSING"));
}

INSTANTIATE_TEST_SUITE_P(StringTable, Encoding, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Utf16" : "Ansi"; });

TEST(StringTable, OnlyFfFeSelectsUtf16)
{
    // A UTF-8 signature is plain bytes and becomes part of the first key.
    TempFile utf8("\xEF\xBB\xBFKEY value\nNEXT x\n");
    StringTable table;
    ASSERT_TRUE(table.load(utf8.path().c_str()));
    EXPECT_STREQ("", table.text("KEY"));
    EXPECT_STREQ("x", table.text("NEXT"));

    // A big-endian mark is not recognised either: the bytes are read as ANSI.
    TempFile bigEndian(std::string("\xFE\xFF\0K", 4));
    ASSERT_TRUE(table.load(bigEndian.path().c_str()));
    EXPECT_EQ(1u, table.valueCount());

    // An odd trailing byte of a UTF-16 file is not a unit.
    TempFile odd(utf16File(u"A 1\nB 2") + "Z");
    ASSERT_TRUE(table.load(odd.path().c_str()));
    EXPECT_STREQ("2", table.text("B"));
    EXPECT_EQ(2u, table.valueCount());
}

TEST(StringTable, OverlongLineIsCutIntoTwoLines)
{
    const std::string firstPart = "LONG " + std::string(2047 - 5, 'x');
    const std::string rest = "TAIL " + std::string(953 - 5, 'y');
    for (bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "utf16" : "ansi");
        std::string content = firstPart + rest + "\nAFTER ok\n";
        TempFile file(utf16 ? utf16File(widen(content)) : content);
        StringTable table;
        ASSERT_TRUE(table.load(file.path().c_str()));
        EXPECT_EQ(3u, table.valueCount());
        EXPECT_EQ(std::u16string(2042, u'x'), table.wideText("LONG"));
        EXPECT_EQ(std::u16string(948, u'y'), table.wideText("TAIL"));
        EXPECT_STREQ("ok", table.text("AFTER"));
    }
}

TEST(StringTable, FailedLoadKeepsThePreviousContent)
{
    TempFile file("A alpha\n");
    StringTable table;
    EXPECT_FALSE(table.load("no-such-folder/strings.txt"));
    EXPECT_STREQ("", table.text("A"));
    ASSERT_TRUE(table.load(file.path().c_str()));
    const std::string missing = file.path() + ".missing";
    EXPECT_FALSE(table.load(missing.c_str()));
    EXPECT_STREQ("alpha", table.text("A"));
}

TEST(StringTable, SecondLoadReplacesEverything)
{
    TempFile first("A alpha\nB beta\n");
    TempFile second("B bravo\n");
    StringTable table;
    ASSERT_TRUE(table.load(first.path().c_str()));
    ASSERT_TRUE(table.load(second.path().c_str()));
    EXPECT_STREQ("", table.text("A"));
    EXPECT_STREQ("bravo", table.text("B"));
    EXPECT_EQ(1u, table.valueCount());
    EXPECT_EQ(1u + 2 + 6, table.poolUsed());
}

TEST(StringTable, FullPoolStoresEmptyTexts)
{
    // Each "Kn <value>" line takes len(key)+1 + len(value)+1 units. Fill the
    // pool up to exactly 10 free units, then add lines that no longer fit.
    std::string content;
    size_t used = 1;
    int n = 0;
    const std::string value(1000, 'v');
    while (StringTable::kPoolUnits - used > 1100) {
        std::string key = "K" + std::to_string(n++);
        content += key + " " + value + "\n";
        used += key.size() + 1 + value.size() + 1;
    }
    const size_t pad = StringTable::kPoolUnits - used - 10 - 2 /*"P"*/ - 1;
    content += "P " + std::string(pad, 'p') + "\n";
    content += "FITS 12345678\n";      // key 5 units fits, value 9 units does not: 10 - 5 = 5 left
    content += "LONGERKEY x\n";        // key 10 units does not fit; its value lands under ""
    content += "Z\n";                  // key 2 units and empty value 1 unit still fit
    TempFile file(content);
    StringTable table;
    ASSERT_TRUE(table.load(file.path().c_str()));

    EXPECT_EQ(std::u16string(pad, u'p'), table.wideText("P"));
    EXPECT_NE(-1, table.find(u"FITS"));
    EXPECT_STREQ("", table.text("FITS"));
    EXPECT_EQ(-1, table.find(u"LONGERKEY"));
    EXPECT_STREQ("x", table.text(""));
    EXPECT_NE(-1, table.find(u"Z"));
    EXPECT_EQ(StringTable::kPoolUnits, table.poolUsed());
}

TEST(StringTable, NumbersAndSwitches)
{
    TempFile file(
        "N_TRAIL 12abc\nN_LETTER a12\nN_EMPTY\nN_NEG -34\nN_PLUS +7\nN_BIG 99999999999\n"
        "N_MIN -99999999999\nS_ON 1\nS_SPACE 1 \nS_TEN 10\nS_TAB\t\t1\n");
    StringTable table;
    ASSERT_TRUE(table.load(file.path().c_str()));
    const struct {
        const char* key;
        int number;
        bool on;
    } cases[] = {
        {"N_TRAIL", 12, false},   {"N_LETTER", 0, false},       {"N_EMPTY", 0, false},
        {"N_NEG", -34, false},    {"N_PLUS", 7, false},         {"N_BIG", 2147483647, false},
        {"N_MIN", -2147483647 - 1, false}, {"MISSING", 0, false}, {"S_ON", 1, true},
        {"S_SPACE", 1, false},    {"S_TEN", 10, false},         {"S_TAB", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.number, table.number(c.key));
        EXPECT_EQ(c.on, table.isOn(c.key));
    }
    EXPECT_EQ(-5, parseNumber(" \t-5x"));
    EXPECT_EQ(0, parseNumber("- 5"));
}

TEST(StringTable, AnsiResultIsCutToWholeCharacters)
{
    // A surrogate pair is one character, which the cut never separates; it
    // has no mapping in the code pages tested, so each half becomes '?'.
    const std::u16string pair = u"\xD83D\xDE00";
    const std::u16string a253(253, u'a');
    const struct {
        std::u16string value;
        std::string ansi;
    } cases[] = {
        {std::u16string(255, u'a'), std::string(255, 'a')},
        {std::u16string(256, u'a'), std::string(255, 'a')},
        {std::u16string(2000, u'a'), std::string(255, 'a')},
        {a253 + pair, std::string(253, 'a') + "??"},
        {a253 + pair + u"b", std::string(253, 'a') + "??"},
        {a253 + u"a" + pair, std::string(254, 'a')},
        {a253 + u"aa" + pair, std::string(255, 'a')},
    };
    for (const auto& c : cases) {
        TempFile file(utf16File(u"V " + c.value));
        StringTable table;
        ASSERT_TRUE(table.load(file.path().c_str()));
        EXPECT_EQ(c.ansi, table.text("V")) << "value of " << c.value.size() << " units";
    }
}

TEST(StringTable, EachThreadKeepsItsOwnAnsiResult)
{
    TempFile file("A alpha\nB bravo\n");
    StringTable table;
    ASSERT_TRUE(table.load(file.path().c_str()));

    const char* mine = table.text("A");
    std::atomic<int> wrong{0};
    std::thread other([&] {
        for (int i = 0; i < 1000; ++i)
            if (std::strcmp(table.text("B"), "bravo") != 0)
                ++wrong;
    });
    other.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_STREQ("alpha", mine);
}

} // namespace
