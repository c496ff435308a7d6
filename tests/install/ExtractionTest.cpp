// The unpacking run against a fake library, disk and user: which packages
// are unpacked, what is recorded, what a cancel removes, and the progress.
#include "Completion.h"
#include "Extraction.h"
#include "PackageEntry.h"
#include "SpaceCheck.h"
#include "StringTable.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// processEntry reports size in blocks of the platform's blockSize and, once every block has gone
// through, returns failCode, so a non-zero failCode fails an entry whose data was all written.
struct FakeEntry {
    std::string name;
    long long size = 0;
    int failCode = 0;
};

// A disk of files and folders (full paths with "\"), and archives whose
// entries land below the destination as the library would write them.
class FakePlatform : public ExtractionPlatform {
public:
    // Keyed by the archive part of a package line, e.g. "one.rar" from "cd1:one.rar"; a name
    // missing here makes openArchive fail.
    std::map<std::string, std::vector<FakeEntry>> archives;
    std::set<std::string> files, folders;
    // The paths exists() reports as present; a disk counts as inserted when its marker, such as
    // "cd1", is here.
    std::set<std::string> markers;
    // askYesNo takes answers from the front; once they run out, every question is answered no.
    std::deque<bool> answers;
    std::vector<std::string> questions, errors;
    std::vector<float> shown;
    // Runs before the block reaches the Extraction, so a cancel it sets is seen by that same
    // block's onDataUnpacked.
    std::function<void(long long)> onData; // called with each block
    std::function<void()> onPause;
    std::function<void(const std::string&)> onQuestion;
    // Must point at the Extraction under test before any entry is extracted, since every block is
    // reported to it.
    Extraction* extraction = nullptr;
    // Example: a 2500-byte entry is reported as 1000, 1000 and 500.
    long long blockSize = 1000;
    int pauses = 0;

    // Opening rewinds the entry cursor, so each archive is read from its first entry.
    bool openArchive(const std::string& archive) override
    {
        auto it = archives.find(archive);
        if (it == archives.end())
            return false;
        open_ = &it->second;
        next_ = 0;
        return true;
    }
    bool nextEntry(std::string& name) override
    {
        if (next_ >= open_->size())
            return false;
        name = (*open_)[next_++].name;
        return true;
    }
    // Always follows a successful nextEntry, so next_ - 1 is the entry just named. A skipped entry
    // (extract false) writes and reports nothing. The destination must be the installation folder
    // passed through toOem.
    int processEntry(bool extract, const std::string& destination) override
    {
        const FakeEntry& entry = (*open_)[next_ - 1];
        if (!extract)
            return 0;
        EXPECT_EQ("OEM(" + installDir + ")", destination);
        std::string path = installDir + "\\" + entry.name;
        // Records every parent folder, so removeFolder later knows which folders exist.
        addFolders(path);
        files.insert(path);
        for (long long left = entry.size; left > 0; left -= blockSize) {
            long long block = left < blockSize ? left : blockSize;
            if (onData)
                onData(block);
            // A zero from the Extraction stops the entry at once with 22, and its remaining blocks
            // are never reported.
            if (extraction->onDataUnpacked(block) == 0)
                return 22; // the library's "stopped by the caller"
        }
        return entry.failCode;
    }
    void closeArchive() override { open_ = nullptr; }

    bool exists(const std::string& path) override { return markers.count(path) != 0; }
    bool askYesNo(const std::string& question) override
    {
        questions.push_back(question);
        if (onQuestion)
            onQuestion(question);
        bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
    void reportOpenFailure(const std::string& archive) override { errors.push_back("open " + archive); }
    void reportEntryFailure(int code, const std::string& name) override
    {
        errors.push_back("entry " + std::to_string(code) + " " + name);
    }
    void showProgress(float fraction) override { shown.push_back(fraction); }
    void pause() override
    {
        ++pauses;
        if (onPause)
            onPause();
    }
    std::string toOem(const std::string& ansi) override { return "OEM(" + ansi + ")"; }
    void beginRemoval(const std::string& installDir) override { removalRoots.push_back(installDir); }
    bool deleteFile(const std::string& path) override
    {
        removalCalls.push_back(path);
        return files.erase(path) != 0;
    }
    // Acts like a non-recursive remove: trailing backslashes are ignored, and it fails for an
    // unknown folder or one that still holds any file or folder.
    bool removeFolder(const std::string& path) override
    {
        removalCalls.push_back(path);
        std::string folder = path;
        while (!folder.empty() && folder.back() == '\\')
            folder.pop_back();
        if (!folders.count(folder))
            return false;
        // Matching the folder plus a backslash keeps "C:\Games\DemoX" from counting as inside
        // "C:\Games\Demo".
        for (const auto* set : {&files, &folders})
            for (const std::string& p : *set)
                if (p.size() > folder.size() && p.compare(0, folder.size() + 1, folder + "\\") == 0)
                    return false;
        folders.erase(folder);
        return true;
    }

    void addFolders(const std::string& path)
    {
        // Starting at 3 skips the drive root's backslash. Example: "C:\Games\Demo\a.txt" adds
        // "C:\Games" and "C:\Games\Demo" but neither "C:" nor the file.
        for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
            folders.insert(path.substr(0, at));
    }

    std::string installDir;
    std::vector<std::string> removalRoots;
    std::vector<std::string> removalCalls; // every path the removal tried

private:
    const std::vector<FakeEntry>* open_ = nullptr;
    size_t next_ = 0;
};

class Unpacking : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.installDir = "C:\\Games\\Demo";
        fake.installDir = state.installDir;
        fake.extraction = &extraction;
        fake.folders = {"C:\\Games", "C:\\Games\\Demo"};
        fake.files = {"C:\\Games\\Other.txt"}; // keeps C:\Games
        // cd1 and cd2 are inserted; cd3 is missing, which the disk tests rely on.
        fake.markers = {"cd1", "cd2"};
    }

    void strings(const std::string& text)
    {
        TempFile file(text);
        ASSERT_TRUE(table.load(file.path().c_str()));
    }

    std::set<std::string> installedOnDisk() const
    {
        std::set<std::string> found;
        for (const auto* set : {&fake.files, &fake.folders})
            for (const std::string& p : *set)
                if (p.compare(0, 13, "C:\\Games\\Demo") == 0)
                    found.insert(p);
        return found;
    }

    StringTable table;
    InstallState state;
    FakePlatform fake;
    // Declared last so that fake, state and table, which it refers to, are constructed before it.
    Extraction extraction{fake, state, table};
};

// declaredSizeOf reads the number after the first blank even when the line does not parse
// ("nocolon 55" counts 55). A non-numeric size parses as 0, a missing size fails the parse, and a
// size beyond 64 bits saturates at UINT64_MAX.
TEST(PackageEntries, ParsingAndDeclaredSizes)
{
    const struct {
        const char* text;
        bool parsed;
        const char* marker;
        const char* archive;
        uint64_t size;      // what the size pass counts
    } cases[] = {
        {"cd1:cd1\\game.rar 1234", true, "cd1", "cd1\\game.rar", 1234},
        {"cd2:data.rar   77 and a comment", true, "cd2", "data.rar", 77},
        {"cd1:big.rar 6000000000", true, "cd1", "big.rar", 6000000000ull}, // beyond 32 bits
        {"cd1:nosize.rar", false, "", "", 0},
        {"cd1:zero.rar x", true, "cd1", "zero.rar", 0},
        {"nocolon 55", false, "", "", 55},        // skipped, yet counted by the size pass
        {"", false, "", "", 0},
        {"cd1:huge.rar 99999999999999999999999", true, "cd1", "huge.rar", UINT64_MAX},
    };
    for (const auto& c : cases) {
        PackageEntry entry;
        EXPECT_EQ(c.parsed, parsePackageEntry(c.text, entry)) << c.text;
        EXPECT_EQ(c.size, declaredSizeOf(c.text)) << c.text;
        if (c.parsed) {
            EXPECT_EQ(c.marker, entry.diskMarker);
            EXPECT_EQ(c.archive, entry.archive);
            EXPECT_EQ(c.size, entry.declaredSize);
        }
    }
}

TEST(PackageEntries, NamesThatWouldLeaveTheFolder)
{
    for (const char* safe : {"Game.exe", "Data\\Maps\\one.map", "a..b\\c", ".hidden", "Sub/..x"})
        EXPECT_TRUE(isSafeEntryName(safe)) << safe;
    // Rejected names: an empty name, rooted paths, drive letters (even without a backslash), a
    // ".." component (also with trailing dots or blanks, and with either slash) and any colon. A
    // ".." inside a longer component is allowed.
    for (const char* unsafe : {"", "\\Windows\\x.dll", "/etc/x", "C:\\x", "D:x", "..\\x", "a\\..\\..\\x",
                               "a/../b", "a\\..", "a\\... \\b", "a\\.. \\b", "file:stream"})
        EXPECT_FALSE(isSafeEntryName(unsafe)) << unsafe;
}

TEST_F(Unpacking, EveryPackageInOrderWithGapsAndTheProgressReachesOne)
{
    // nosize.rar has no size and is skipped; the missing PATH_SOURCE2 does not end the list, and
    // PATH_SOURCE127 is still read.
    strings("PATH_SOURCE0 cd1:one.rar 3000\r\n"
            "PATH_SOURCE1 cd1:nosize.rar\r\n"
            "PATH_SOURCE3 cd2:two.rar 1500\r\n"
            "PATH_SOURCE127 cd2:last.rar 500\r\n");
    fake.archives["one.rar"] = {{"Game.exe", 2000}, {"Data\\", 0}, {"Data\\a.dat", 1000}};
    fake.archives["nosize.rar"] = {{"never.txt", 5}};
    fake.archives["two.rar"] = {{"Data\\b.dat", 1500}, {"..\\escape.txt", 10}, {"C:\\evil.dll", 10}};
    fake.archives["last.rar"] = {{"readme.txt", 500}};
    state.installedFiles = {"C:\\Games\\Demo\\Game.exe"};

    EXPECT_EQ(Extraction::Outcome::Unpacked, extraction.run());
    // The entry recorded before the run stays first. Each archive that is unpacked adds the
    // installation folder with a final backslash, then its entries' names as the archive gives
    // them, folder entries included. Unsafe names in two.rar are neither written nor recorded.
    EXPECT_EQ((std::vector<std::string>{"C:\\Games\\Demo\\Game.exe", "C:\\Games\\Demo\\", "Game.exe", "Data\\",
                                        "Data\\a.dat", "C:\\Games\\Demo\\", "Data\\b.dat", "C:\\Games\\Demo\\",
                                        "readme.txt"}),
              state.installedFiles);
    // 3000 + 1500 + 500: the declared sizes of the three archives that are read, while nosize.rar
    // adds nothing.
    EXPECT_EQ(5000u, extraction.progress().total());
    EXPECT_EQ(5000u, extraction.progress().done());
    ASSERT_FALSE(fake.shown.empty());
    EXPECT_EQ(0.0f, fake.shown.front());
    EXPECT_FLOAT_EQ(1.0f, fake.shown.back());
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_FALSE(fake.files.count("C:\\Games\\escape.txt"));
    EXPECT_FALSE(fake.files.count("C:\\evil.dll"));
}

TEST_F(Unpacking, CancelInMidPackageRemovesEverythingRecordedAndNoErrorIsShown)
{
    strings("PATH_SOURCE0 cd1:one.rar 10000\r\n");
    fake.archives["one.rar"] = {{"Game.exe", 2000}, {"Data\\Deep\\big.dat", 8000}, {"late.txt", 10}};
    // A file recorded before this run, in its own subfolder, must be removed by the cancel as
    // well.
    state.installedFiles = {"C:\\Games\\Demo\\Bin\\Main.exe"};
    fake.addFolders("C:\\Games\\Demo\\Bin\\Main.exe");
    fake.files.insert("C:\\Games\\Demo\\Bin\\Main.exe");
    fake.onData = [&](long long) {
        if (extraction.progress().done() >= 5000)
            state.cancelRequested = true;
    };

    EXPECT_EQ(Extraction::Outcome::Cancelled, extraction.run());
    EXPECT_TRUE(fake.errors.empty());
    EXPECT_EQ(std::set<std::string>{}, installedOnDisk()) << "the installation folder goes too";
    EXPECT_TRUE(fake.folders.count("C:\\Games")) << "a folder holding other files stays";
    EXPECT_TRUE(fake.files.count("C:\\Games\\Other.txt"));
    EXPECT_EQ(state.installedFiles.end(),
              std::find(state.installedFiles.begin(), state.installedFiles.end(), "late.txt"));
}

// The folders that held the installation folder before are not the
// removal's: an empty C:\Games stays, and nothing above the installation
// folder is even tried. A folder typed with a final backslash is the same.
TEST_F(Unpacking, TheRemovalStopsAtTheInstallationFolder)
{
    // Both spellings must give the same removal root, without the final backslash.
    for (const char* typed : {"C:\\Games\\Demo", "C:\\Games\\Demo\\"}) {
        SCOPED_TRACE(typed);
        state.installDir = typed;
        state.installedFiles = {"C:\\Games\\Demo\\Main.exe", "C:\\Games\\Demo\\", "Data\\", "Data\\a.dat"};
        fake.folders = {"C:\\Games", "C:\\Games\\Demo", "C:\\Games\\Demo\\Data"};
        fake.files = {"C:\\Games\\Demo\\Main.exe", "C:\\Games\\Demo\\Data\\a.dat"};
        fake.removalRoots.clear();
        fake.removalCalls.clear();
        extraction.removeInstalledFiles();
        EXPECT_EQ(std::vector<std::string>{"C:\\Games\\Demo"}, fake.removalRoots);
        EXPECT_EQ(std::set<std::string>{"C:\\Games"}, fake.folders);
        EXPECT_TRUE(fake.files.empty());
        for (const std::string& path : fake.removalCalls)
            EXPECT_EQ(0u, path.rfind("C:\\Games\\Demo", 0)) << path;
    }
}

// The folders setup made above the installation folder go when emptied;
// those it found stay, also when empty.
TEST_F(Unpacking, TheRemovalGoesUpToTheTopmostFolderSetupMade)
{
    struct Case {
        const char* created;
        std::vector<std::string> rootsExpected;
        std::set<std::string> foldersLeft;
    };
    // createdFolder is the topmost folder setup made. Only when it lies above the installation
    // folder does it become the root and go once emptied; an empty or unrelated value leaves the
    // installation folder as the root.
    const Case cases[] = {
        {"C:\\Games\\Maker", {"C:\\Games\\Maker"}, {"C:\\Games"}},
        {"C:\\Games\\Maker\\Demo", {"C:\\Games\\Maker\\Demo"}, {"C:\\Games", "C:\\Games\\Maker"}},
        {"", {"C:\\Games\\Maker\\Demo"}, {"C:\\Games", "C:\\Games\\Maker"}},
        // Not a folder above the installation folder: ignored.
        {"C:\\Other", {"C:\\Games\\Maker\\Demo"}, {"C:\\Games", "C:\\Games\\Maker"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        state.installDir = "C:\\Games\\Maker\\Demo";
        state.createdFolder = c.created;
        state.installedFiles = {"Data\\", "Data\\a.dat"};
        fake.folders = {"C:\\Games", "C:\\Games\\Maker", "C:\\Games\\Maker\\Demo", "C:\\Games\\Maker\\Demo\\Data"};
        fake.files = {"C:\\Games\\Maker\\Demo\\Data\\a.dat"};
        fake.removalRoots.clear();
        extraction.removeInstalledFiles();
        EXPECT_EQ(c.rootsExpected, fake.removalRoots);
        EXPECT_EQ(c.foldersLeft, fake.folders);
        EXPECT_TRUE(fake.files.empty());
    }
}

TEST_F(Unpacking, TheCancelQuestionHoldsTheLibraryUntilItIsAnswered)
{
    strings("PATH_SOURCE0 cd1:one.rar 3000\r\n");
    fake.archives["one.rar"] = {{"Game.exe", 3000}};
    // The first block brings done() to 1000, so the question opens on the second block; the
    // library is paused until the third pause closes it, after which the remaining blocks are
    // counted.
    fake.onData = [&](long long) {
        if (extraction.progress().done() == 1000)
            state.questionOpen = true;
    };
    fake.onPause = [&] {
        if (fake.pauses == 3)
            state.questionOpen = false; // answered "no"
    };
    EXPECT_EQ(Extraction::Outcome::Unpacked, extraction.run());
    EXPECT_EQ(3, fake.pauses);
    EXPECT_EQ(3000u, extraction.progress().done());
}

TEST_F(Unpacking, AMissingDiskIsAskedForByItsMarkerUntilItComes)
{
    strings("MSG_INSERT_DISK Please insert disk\r\n"
            "PATH_SOURCE0 cd1:one.rar 10\r\nPATH_SOURCE1 cd3:three.rar 10\r\n");
    fake.archives["one.rar"] = {{"a.txt", 10}};
    fake.archives["three.rar"] = {{"b.txt", 10}};
    fake.answers = {true, true};
    // The first yes finds cd3 still missing and asks again; the marker appears during the second
    // question, whose yes lets three.rar unpack.
    fake.onQuestion = [&](const std::string&) {
        if (fake.questions.size() == 2)
            fake.markers.insert("cd3");
    };
    EXPECT_EQ(Extraction::Outcome::Unpacked, extraction.run());
    EXPECT_EQ((std::vector<std::string>{"Please insert disk cd3", "Please insert disk cd3"}), fake.questions);
    EXPECT_TRUE(fake.files.count("C:\\Games\\Demo\\b.txt"));
}

TEST_F(Unpacking, RefusingTheDiskCancelsAndRemoves)
{
    strings("MSG_INSERT_DISK Insert\r\nPATH_SOURCE0 cd1:one.rar 10\r\nPATH_SOURCE1 cd3:three.rar 10\r\n");
    fake.archives["one.rar"] = {{"Sub\\a.txt", 10}};
    // The single no cancels the run, and one.rar's Sub\a.txt and its folder go with the
    // installation folder.
    fake.answers = {false};
    EXPECT_EQ(Extraction::Outcome::Cancelled, extraction.run());
    EXPECT_TRUE(state.cancelRequested);
    EXPECT_EQ(std::set<std::string>{}, installedOnDisk());
}

TEST_F(Unpacking, ACancelWhileTheDiskPromptIsOpenIsNotAskedAgain)
{
    strings("MSG_INSERT_DISK Insert\r\nPATH_SOURCE0 cd1:one.rar 10\r\nPATH_SOURCE1 cd3:three.rar 10\r\n");
    fake.archives["one.rar"] = {{"a.txt", 10}};
    fake.answers = {true, true, true};
    // The cancel set while the prompt is open wins over the yes answer, so no second prompt is
    // shown.
    fake.onQuestion = [&](const std::string&) { state.cancelRequested = true; };
    EXPECT_EQ(Extraction::Outcome::Cancelled, extraction.run());
    EXPECT_EQ(1u, fake.questions.size());
    EXPECT_EQ(std::set<std::string>{}, installedOnDisk());
}

TEST_F(Unpacking, FailuresEndTheRunAndLeaveTheFiles)
{
    strings("PATH_SOURCE0 cd1:one.rar 20\r\nPATH_SOURCE1 cd1:broken.rar 20\r\nPATH_SOURCE2 cd1:never.rar 5\r\n");
    // The entry's failure code is reported with its name; the run stops there and marks a cancel,
    // yet returns Failed and removes nothing.
    fake.archives["one.rar"] = {{"a.txt", 10}, {"bad.dat", 10, 12}, {"c.txt", 10}};
    EXPECT_EQ(Extraction::Outcome::Failed, extraction.run());
    EXPECT_EQ(std::vector<std::string>{"entry 12 bad.dat"}, fake.errors);
    EXPECT_TRUE(state.cancelRequested);
    EXPECT_TRUE(fake.files.count("C:\\Games\\Demo\\a.txt"));

    state.cancelRequested = false;
    fake.errors.clear();
    fake.archives["one.rar"] = {{"a.txt", 10}};
    EXPECT_EQ(Extraction::Outcome::Failed, extraction.run());
    EXPECT_EQ(std::vector<std::string>{"open broken.rar"}, fake.errors);
    // broken.rar is missing from the archives, so opening it fails and the failure is reported as
    // an open error.
    EXPECT_FALSE(state.cancelRequested) << "an archive that cannot be opened is no cancel";
}

TEST_F(Unpacking, NothingDeclaredKeepsTheProgressAtItsStart)
{
    strings("PATH_SOURCE0 cd1:one.rar\r\nPATH_SOURCE1 cd1:two.rar 0\r\n");
    fake.archives["two.rar"] = {{"a.txt", 10}};
    EXPECT_EQ(Extraction::Outcome::Unpacked, extraction.run());
    // A zero total must leave every shown fraction at 0 instead of dividing by zero.
    for (float f : fake.shown)
        EXPECT_EQ(0.0f, f);
}

TEST_F(Unpacking, ASecondRunCountsAfresh)
{
    strings("PATH_SOURCE0 cd1:one.rar 2000\r\n");
    fake.archives["one.rar"] = {{"a.txt", 2000}};
    EXPECT_EQ(Extraction::Outcome::Unpacked, extraction.run());
    fake.shown.clear();
    EXPECT_EQ(Extraction::Outcome::Unpacked, extraction.run());
    // 2000 and not 4000: the progress restarts with each run.
    EXPECT_EQ(2000u, extraction.progress().done());
    EXPECT_FLOAT_EQ(1.0f, fake.shown.back());
}

} // namespace

namespace {

TEST(SpaceCheck, TheBoundaryTheSignAndTheMessage)
{
    StringTable table;
    TempFile file("INT_SPACE_NEED 700\r\nMSG_OUT_OF_SPACE1 You need\r\nMSG_MB MB\r\n"
                  "MSG_OUT_OF_SPACE2 of free space; free\r\nMSG_OUT_OF_SPACE3 more MB.\r\n");
    ASSERT_TRUE(table.load(file.path().c_str()));
    EXPECT_EQ(700, spaceNeeded(table));
    // The shortfall is the need minus the free space: 700 - 512 = 188.
    EXPECT_EQ("You need 700 MB of free space; free 188 more MB.", outOfSpaceMessage(table, 512, 700));

    EXPECT_FALSE(tooLittleSpace(700, 700)) << "exactly enough passes";
    EXPECT_TRUE(tooLittleSpace(699, 700));
    EXPECT_FALSE(tooLittleSpace(0, 0)) << "a missing value needs nothing";
    // With a need of -1, even a drive holding UINT64_MAX - 1 is too small.
    EXPECT_TRUE(tooLittleSpace(UINT64_MAX - 1, -1)) << "a negative need is too much for any drive";
}

} // namespace

namespace {

TEST(CompletionBookkeeping, LogLinesAdditionalInstallsAndSize)
{
    // Every line, the last included, ends in CRLF; no lines give an empty text.
    EXPECT_EQ("C:\\G\\Game.exe\r\nData\\a.dat\r\nMedia\r\n", installLogText({"C:\\G\\Game.exe", "Data\\a.dat", "Media"}));
    EXPECT_EQ("", installLogText({}));

    AdditionalInstalls none = AdditionalInstalls::fromFile("");
    EXPECT_FALSE(none.handled(0));
    // One byte per install index: byte 1 is handled, other values are not, and indexes past the
    // end of the file are unhandled.
    AdditionalInstalls some = AdditionalInstalls::fromFile(std::string("\x01\x02\x01", 3));
    EXPECT_TRUE(some.handled(0));
    EXPECT_FALSE(some.handled(1)) << "only 1 means handled";
    EXPECT_TRUE(some.handled(2));
    EXPECT_FALSE(some.handled(15));
    EXPECT_FALSE(some.allHandled());
    EXPECT_TRUE(AdditionalInstalls::fromFile(std::string(20, '\x01')).allHandled()) << "bytes beyond 16 ignored";

    EXPECT_EQ(0u, estimatedSizeKiB(0));
    EXPECT_EQ(1u, estimatedSizeKiB(1));
    EXPECT_EQ(5789u, estimatedSizeKiB(5927827)); // 5788.9 rounded up
    // Bytes are rounded up to whole KiB, and a count too large for 32 bits saturates at
    // UINT32_MAX.
    EXPECT_EQ(UINT32_MAX, estimatedSizeKiB(UINT64_MAX));
}

} // namespace
