/*
 * Feeds byte strings to install_log::parse and compares the entries it returns. A line ends at LF,
 * and any CRs just before it are dropped. A CR elsewhere, blanks and non-ASCII bytes stay as they
 * are, and empty lines give no entry. A zero byte ends the entry, and the rest of its line is
 * dropped.
 */
#include "InstallLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

Entries parse(const std::string& bytes)
{
    return install_log::parse(bytes.data(), bytes.size());
}

TEST(InstallLog, LineEndings)
{
    struct Case {
        const char* what;
        std::string bytes;
        Entries expected;
    } cases[] = {
        {"CRLF", "C:\\Games\\x.txt\r\nData\\y.txt\r\n", {"C:\\Games\\x.txt", "Data\\y.txt"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"last line without LF", "a\r\nb\\c.txt", {"a", "b\\c.txt"}},
        {"mixed, doubled CR", "a\r\r\nb\nc\r\n", {"a", "b", "c"}},
        {"empty lines name nothing", "\r\n\na\r\n\r\n", {"a"}},
        {"lone CR inside stays", "a\rb\n", {"a\rb"}},
        {"blanks are part of the path", " a b \n", {" a b "}},
        {"zero byte ends the entry", std::string("ab\0cd\nef", 8), {"ab", "ef"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, parse(c.bytes)) << c.what;
}

// A line of exactly kMaxEntryBytes stays one entry, while a longer one is cut every kMaxEntryBytes
// bytes: 2 × max + 2 bytes give three entries, and the unterminated last line a fourth.
TEST(InstallLog, LongLinesBecomeSeveralEntries)
{
    const size_t max = install_log::kMaxEntryBytes;
    std::string exact(max, 'a');
    EXPECT_EQ(Entries{exact}, parse(exact + "\r\n"));

    std::string longer = std::string(max, 'b') + std::string(max, 'c') + "dd";
    EXPECT_EQ((Entries{std::string(max, 'b'), std::string(max, 'c'), "dd", "e"}), parse(longer + "\n" + "e"));
}

TEST(InstallLog, NonAsciiBytesPassUnchanged)
{
    EXPECT_EQ(Entries{"Sp\xE9l\\\xFC.txt"}, parse("Sp\xE9l\\\xFC.txt\r\n"));
}

} // namespace
