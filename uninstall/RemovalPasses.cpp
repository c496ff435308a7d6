#include "RemovalPasses.h"

#include "RemovalPaths.h"

#include <unordered_set>

namespace {

struct Entry {
    std::u16string path;
    std::vector<std::u16string> folders; // above the path, nearest first
    bool nested;                         // each folder holds the one before it
};

class Pass {
public:
    explicit Pass(RemovalTarget& target) : target_(target) {}

    void run(const Entry& entry)
    {
        bool belowMissing = false;
        if (entry.nested) {
            for (const auto& folder : entry.folders)
                belowMissing = belowMissing || missing_.count(folder) != 0;
        }
        bool deleted = false;
        if (!belowMissing && !missing_.count(entry.path)) {
            deleted = target_.deleteFile(entry.path);
            removedAny_ = removedAny_ || deleted;
        }
        for (const auto& folder : entry.folders) {
            if (missing_.count(folder))
                continue;
            FolderRemoval result = removeFolder(folder);
            if (result == FolderRemoval::Occupied && entry.nested)
                break;
        }
        if (!deleted && !belowMissing && !missing_.count(entry.path))
            removeFolder(entry.path);
    }

    bool removedAny() const { return removedAny_; }

private:
    FolderRemoval removeFolder(const std::u16string& folder)
    {
        FolderRemoval result = target_.removeFolder(folder);
        if (result == FolderRemoval::Removed)
            removedAny_ = true;
        // Nothing is created while the passes run: what is gone stays gone.
        if (result == FolderRemoval::Removed || result == FolderRemoval::Missing)
            missing_.insert(folder);
        return result;
    }

    RemovalTarget& target_;
    std::unordered_set<std::u16string> missing_;
    bool removedAny_ = false;
};

} // namespace

int removeListed(const std::vector<std::u16string>& paths, RemovalTarget& target, int maxPasses)
{
    std::vector<Entry> entries;
    entries.reserve(paths.size());
    for (const auto& path : paths)
        entries.push_back({path, removal_paths::foldersAbove(path), !removal_paths::hasDotComponent(path)});

    int passes = 0;
    while (passes < maxPasses) {
        ++passes;
        Pass pass(target);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            pass.run(*it);
        if (!pass.removedAny())
            break;
    }
    return passes;
}
