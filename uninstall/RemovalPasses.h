// The repeated removal of everything install.log lists: each pass walks the
// entries from the last to the first, deletes the file, removes the folders
// above it that have become empty, and removes the entry as a folder.
#pragma once

#include <string>
#include <vector>

enum class FolderRemoval {
    Removed,
    Missing,   // nothing of that name exists
    Occupied,  // it exists and stays: not empty, not a folder, or in use
    Failed,    // it stays for another reason
};

// The file system as the passes see it. Failures are results, never errors.
class RemovalTarget {
public:
    virtual ~RemovalTarget() = default;
    // True when a file of that name was deleted.
    virtual bool deleteFile(const std::u16string& path) = 0;
    virtual FolderRemoval removeFolder(const std::u16string& path) = 0;
};

// Runs up to `maxPasses` passes over the full paths and stops early after a
// pass that removed nothing, since the next one would find the same state.
// Calls that cannot succeed are left out (a folder above one that stays is
// not empty; nothing lies below a folder found missing), so the result on the
// disk is that of all passes made in full. Returns the number of passes made.
int removeListed(const std::vector<std::u16string>& paths, RemovalTarget& target, int maxPasses);
