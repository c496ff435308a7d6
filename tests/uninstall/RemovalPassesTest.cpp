/*
 * Checks removeListed against a disk kept in memory. MemoryDisk answers deleteFile and
 * removeFolder the way a file system would, and counts every call it gets. removeInFull is the
 * reference: it repeats every call over 64 passes. The tests compare the paths that are left, the
 * pass count that removeListed returns and the number of calls it makes. The cases are a typical
 * installation, an empty log, 60 random installations and two large, regular ones.
 */
#include "RemovalPasses.h"
#include "RemovalPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A disk in memory. Paths use "\" and are resolved for "." and "..";
// "C:" is the root and always exists.
class MemoryDisk : public RemovalTarget {
public:
    struct Node {
        bool folder;
        bool locked; // in use or read-only: cannot be deleted
    };

    void addFolder(const std::u16string& path) { add(path, {true, false}); }
    void addFile(const std::u16string& path, bool locked = false) { add(path, {false, locked}); }

    // The path is resolved first, so a dotted path and its plain form reach the same node. A
    // folder stays like a locked file does.
    FileRemoval deleteFile(const std::u16string& path) override
    {
        ++calls;
        auto it = nodes.find(resolve(path));
        if (it == nodes.end())
            return FileRemoval::Missing;
        if (it->second.folder || it->second.locked)
            return FileRemoval::Stays;
        nodes.erase(it);
        return FileRemoval::Removed;
    }

    // The checks run in this order: a missing key comes first, then a file or a folder with
    // anything below it is Occupied, and only an empty folder reaches the lock test.
    FolderRemoval removeFolder(const std::u16string& path) override
    {
        ++calls;
        std::u16string key = resolve(path);
        auto it = nodes.find(key);
        if (it == nodes.end())
            return FolderRemoval::Missing;
        if (!it->second.folder || hasChildren(key))
            return FolderRemoval::Occupied;
        if (it->second.locked)
            return FolderRemoval::Failed;
        nodes.erase(it);
        return FolderRemoval::Removed;
    }

    // Keyed by resolved path. hasChildren relies on the map's sorted order, and the tests compare
    // the keys in that order.
    std::map<std::u16string, Node> nodes;
    // Counts every deleteFile and removeFolder call, whatever its answer.
    long calls = 0;

private:
    // Also adds every folder above the path, so each stored entry has its parents. emplace leaves
    // existing entries as they are, while the path's own entry is overwritten.
    void add(const std::u16string& path, Node node)
    {
        std::u16string key = resolve(path);
        // Climbs until the text is two characters or fewer, so "C:" itself is never stored. Adding
        // kDir\Data\level1.pak stores C:\Games, kDir and kDir\Data.
        for (std::u16string up = removal_paths::folderOf(key); up.size() > 2; up = removal_paths::folderOf(up))
            nodes.emplace(up, Node{true, false});
        nodes[key] = node;
    }

    // Looks only at the first key that sorts after the folder's own, and asks whether it begins
    // with the folder and a backslash.
    bool hasChildren(const std::u16string& key) const
    {
        auto it = nodes.upper_bound(key);
        return it != nodes.end() && it->first.compare(0, key.size() + 1, key + u"\\") == 0;
    }

    static std::u16string resolve(const std::u16string& path)
    {
        // A path without "." or ".." parts is already a key and comes back unchanged.
        if (!removal_paths::hasDotComponent(path))
            return path;
        std::vector<std::u16string> parts;
        size_t start = 0;
        // Runs until start passes the size, so the part after the last backslash is taken too.
        // When no backslash is left, end becomes the size.
        while (start <= path.size()) {
            size_t end = std::min(path.find(u'\\', start), path.size());
            std::u16string part = path.substr(start, end - start);
            // ".." drops the previous part but never the first one, the drive. kDir\nb0\..\na0
            // becomes C:\Games\Ventralis Demo\na0, and C:\..\x becomes C:\x.
            if (part == u"..") {
                if (parts.size() > 1)
                    parts.pop_back();
            } else if (!part.empty() && part != u".") {
                parts.push_back(part);
            }
            start = end + 1;
        }
        // Parts are joined with single backslashes, so the empty parts left by doubled separators
        // disappear.
        std::u16string out;
        for (const auto& part : parts)
            out += (out.empty() ? u"" : u"\\") + part;
        return out;
    }
};

// Every pass in full, with every call made: the removal as plainly described.
void removeInFull(const std::vector<std::u16string>& paths, RemovalTarget& target)
{
    // The 64 passes match the limit handed to removeListed. For each entry, last entry first, it
    // deletes the file, removes each folder above it, then removes the entry itself as a folder.
    for (int pass = 0; pass < 64; ++pass) {
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
            target.deleteFile(*it);
            for (const auto& folder : removal_paths::foldersAbove(*it))
                target.removeFolder(folder);
            target.removeFolder(*it);
        }
    }
}

const std::u16string kDir = u"C:\\Games\\Ventralis Demo";

// A path below kDir reached through "..": kDir\via\..\rest, where the
// text's folders do not hold one another.
std::u16string throughSibling(const std::u16string& path, const std::u16string& via)
{
    // For example, kDir\na0\nb1 via nc2 gives kDir\nc2\..\na0\nb1, which MemoryDisk resolves back
    // to kDir\na0\nb1. A via of "nowhere" names a folder that never exists.
    return kDir + u"\\" + via + u"\\..\\" + path.substr(kDir.size() + 1);
}

TEST(RemovalPasses, TypicalInstallation)
{
    MemoryDisk disk;
    disk.addFolder(u"C:\\Empty Parent");                       // existed before, stays empty
    disk.addFile(u"C:\\Empty Parent\\Game\\game.exe");
    disk.addFile(kDir + u"\\Data\\level1.pak");
    disk.addFile(kDir + u"\\Data\\Sub\\level2.pak");
    disk.addFile(kDir + u"\\Saves\\mine.sav");                  // the user's own: not listed
    disk.addFile(kDir + u"\\Bin\\held.dll", true);
    disk.addFile(kDir + u"\\Media\\strings.txt");
    disk.addFile(u"C:\\Users\\me\\Desktop\\other.lnk");
    disk.addFile(u"C:\\Users\\me\\Desktop\\Ventralis.lnk");
    std::vector<std::u16string> log = {
        u"C:\\Empty Parent\\Game\\game.exe", kDir + u"\\Data\\level1.pak", kDir + u"\\Data\\Sub\\level2.pak",
        kDir + u"\\Bin\\held.dll", u"C:\\Users\\me\\Desktop\\Ventralis.lnk", kDir + u"\\Media\\strings.txt",
        kDir + u"\\Media"};

    int passes = removeListed(log, disk, 64);

    // NothingToRemoveMakesOnePass shows one pass when nothing goes; here removals happen, and the
    // count is fixed at two.
    EXPECT_EQ(2, passes);
    std::vector<std::u16string> left;
    for (const auto& node : disk.nodes)
        left.push_back(node.first);
    // C:\Empty Parent is absent: once empty, a folder above a listed entry is removed even though
    // it existed before. What stays is the locked DLL, the unlisted save, and the folders holding
    // them or other.lnk.
    EXPECT_EQ((std::vector<std::u16string>{u"C:\\Games", kDir, kDir + u"\\Bin", kDir + u"\\Bin\\held.dll",
                                           kDir + u"\\Saves", kDir + u"\\Saves\\mine.sav", u"C:\\Users",
                                           u"C:\\Users\\me", u"C:\\Users\\me\\Desktop",
                                           u"C:\\Users\\me\\Desktop\\other.lnk"}),
              left);
}

TEST(RemovalPasses, NothingToRemoveMakesOnePass)
{
    MemoryDisk disk;
    disk.addFile(kDir + u"\\keep.txt");
    EXPECT_EQ(1, removeListed({kDir + u"\\gone.txt", kDir + u"\\Gone"}, disk, 64));
    EXPECT_EQ(1, removeListed({}, disk, 64));
    // The two removals leave keep.txt and the two folders that add put above it, C:\Games and
    // kDir.
    EXPECT_EQ(2u + 1u, disk.nodes.size());
}

// Random installations, logs in random order with folders, unlisted and
// locked files, dotted paths and paths below missing folders: the shortened passes leave the disk exactly
// as the passes in full do, with fewer calls.
TEST(RemovalPasses, SameResultAsEveryPassInFull)
{
    long fullCalls = 0;
    long shortCalls = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // Each seed gives the same installation on every run.
        std::mt19937 random(seed);
        auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
        MemoryDisk disk;
        std::vector<std::u16string> log;
        std::vector<std::u16string> folders = {kDir};
        // firstLevel starts with "nowhere", so some dotted paths pass through a folder that does
        // not exist.
        std::vector<std::u16string> firstLevel = {u"nowhere"};
        // From 5 to 34 entries. Each name joins "n", a letter from i % 26 and a digit from i / 26,
        // so no two entries share a name.
        int count = 5 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            const std::u16string parent = folders[random() % folders.size()];
            std::u16string name = parent + u"\\n" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                  std::u16string(1, static_cast<char16_t>(u'0' + i / 26));
            if (chance(30)) {
                disk.addFolder(name);
                folders.push_back(name);
                if (parent == kDir)
                    firstLevel.push_back(name.substr(kDir.size() + 1));
                if (chance(50))
                    log.push_back(name);
                if (chance(20))
                    log.push_back(name + u"\\gone\\x.txt"); // below a folder that never existed
            } else {
                disk.addFile(name, chance(10));
                if (chance(85))
                    log.push_back(chance(15) ? throughSibling(name, firstLevel[random() % firstLevel.size()]) : name);
            }
        }
        if (chance(30))
            log.push_back(kDir + u"\\never\\there.txt");
        std::shuffle(log.begin(), log.end(), random);

        // Copied before either removal, so both start from the same nodes and from zero calls.
        MemoryDisk full = disk;
        removeInFull(log, full);
        int passes = removeListed(log, disk, 64);

        // Sizes are checked first, so walking both maps in step stays in range.
        ASSERT_EQ(full.nodes.size(), disk.nodes.size()) << "seed " << seed;
        for (auto a = full.nodes.begin(), b = disk.nodes.begin(); a != full.nodes.end(); ++a, ++b)
            ASSERT_EQ(a->first, b->first) << "seed " << seed;
        EXPECT_LE(passes, 64);
        fullCalls += full.calls;
        shortCalls += disk.calls;
    }
    // Across all seeds, the shortened passes must make fewer than a tenth of the reference's
    // calls.
    EXPECT_LT(shortCalls * 10, fullCalls);
}

// An installation shaped like a game's: folders of 20 subfolders holding 16
// files each, the log listing each folder before what it holds, a program in
// use at the top. Every entry and every folder costs one call, two passes in
// all, at any size: nothing grows with entries times folders.
TEST(RemovalPasses, CallsGrowLinearly)
{
    for (int tops : {3, 30}) {
        MemoryDisk disk;
        std::vector<std::u16string> log;
        // Counts kDir plus each Data and Pack folder: 1 + 3 + 60 = 64 for 3 tops, and 631 for 30.
        long folders = 1;
        for (int top = 0; top < tops; ++top) {
            const std::u16string data = kDir + u"\\Data" + std::u16string(1, static_cast<char16_t>(u'A' + top % 26)) +
                                        std::u16string(1, static_cast<char16_t>(u'A' + top / 26));
            log.push_back(data);
            ++folders;
            for (int sub = 0; sub < 20; ++sub) {
                const std::u16string pack = data + u"\\Pack" + std::u16string(1, static_cast<char16_t>(u'A' + sub));
                log.push_back(pack);
                ++folders;
                for (int n = 0; n < 16; ++n) {
                    log.push_back(pack + u"\\file" + std::u16string(1, static_cast<char16_t>(u'A' + n)) + u".dat");
                    disk.addFile(log.back());
                }
            }
        }
        disk.addFile(kDir + u"\\uninstall.exe", true);
        log.push_back(kDir + u"\\uninstall.exe");

        EXPECT_EQ(2, removeListed(log, disk, 64)) << tops;
        EXPECT_EQ(3u, disk.nodes.size()) << tops; // C:\Games, the folder, the program in use
        // For 3 tops the log holds 3 + 60 + 960 + 1 = 1024 entries, so the bound is 1024 + 64 + 8
        // = 1096 calls. For 30 tops it is 10231 + 631 + 8 = 10870.
        EXPECT_LE(disk.calls, static_cast<long>(log.size()) + folders + 8) << tops;
    }
}

} // namespace
