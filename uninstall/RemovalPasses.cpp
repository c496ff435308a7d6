#include "RemovalPasses.h"

#include "RemovalPaths.h"

#include <unordered_set>

namespace {

struct Entry {
    std::u16string path;
    std::vector<std::u16string> folders; // above the path, nearest first
    size_t tried;                        // how many of them, from the nearest, this entry tries
    bool nested;                         // each folder holds the one before it
};

// The entries in the order of the log. For a nested entry, only the folders
// of which it is the last entry in a pass (the first in the log) are kept:
// those form a run from the nearest folder up, since an entry that is the
// last below a folder is also the last below every folder in between.
std::vector<Entry> entriesOf(const std::vector<std::u16string>& paths)
{
    std::vector<Entry> entries;
    entries.reserve(paths.size());
    std::unordered_set<std::u16string> claimed;
    for (const auto& path : paths) {
        Entry entry{path, removal_paths::foldersAbove(path), 0, !removal_paths::hasDotComponent(path)};
        entry.tried = entry.folders.size();
        if (entry.nested) {
            entry.tried = 0;
            while (entry.tried < entry.folders.size() && claimed.insert(entry.folders[entry.tried]).second)
                ++entry.tried;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

class Removal {
public:
    Removal(const std::vector<std::u16string>& paths, RemovalTarget& target)
        : entries_(entriesOf(paths)), target_(target)
    {
    }

    // One pass from the last entry to the first; true when it removed anything.
    bool pass()
    {
        removedAny_ = false;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            run(*it);
        return removedAny_;
    }

private:
    void run(const Entry& entry)
    {
        bool belowMissing = false;
        if (entry.nested) {
            for (const auto& folder : entry.folders)
                belowMissing = belowMissing || gone_.count(folder) != 0;
        }
        if (!belowMissing && !gone_.count(entry.path)) {
            switch (target_.deleteFile(entry.path)) {
            case FileRemoval::Removed:
                removedAny_ = true;
                gone_.insert(entry.path);
                break;
            case FileRemoval::Missing:
                gone_.insert(entry.path);
                break;
            case FileRemoval::Stays:
                // The entry may name a folder: gone before the walk up, its
                // folder may follow it in this same pass.
                removeFolder(entry.path);
                break;
            }
        }
        for (size_t i = 0; i < entry.tried; ++i) {
            const std::u16string& folder = entry.folders[i];
            if (gone_.count(folder))
                continue;
            if (removeFolder(folder) == FolderRemoval::Occupied && entry.nested)
                break;
        }
    }

    FolderRemoval removeFolder(const std::u16string& folder)
    {
        FolderRemoval result = target_.removeFolder(folder);
        if (result == FolderRemoval::Removed)
            removedAny_ = true;
        if (result == FolderRemoval::Removed || result == FolderRemoval::Missing)
            gone_.insert(folder);
        return result;
    }

    const std::vector<Entry> entries_;
    RemovalTarget& target_;
    std::unordered_set<std::u16string> gone_; // removed or found missing, in any pass
    bool removedAny_ = false;
};

} // namespace

int removeListed(const std::vector<std::u16string>& paths, RemovalTarget& target, int maxPasses)
{
    Removal removal(paths, target);
    int passes = 0;
    while (passes < maxPasses) {
        ++passes;
        if (!removal.pass())
            break;
    }
    return passes;
}
