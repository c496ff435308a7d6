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

enum class FileRemoval {
    Removed,
    Missing, // nothing of that name exists, file or folder
    Stays,   // it exists and stays: a folder, read-only, in use, or refused
};

// The file system as the passes see it. Failures are results, never errors.
class RemovalTarget {
public:
    virtual ~RemovalTarget() = default;
    virtual FileRemoval deleteFile(const std::u16string& path) = 0;
    virtual FolderRemoval removeFolder(const std::u16string& path) = 0;
};

// Runs up to `maxPasses` passes over the full paths and stops early after a
// pass that removed nothing, since the next one would find the same state.
// Calls that cannot succeed are left out, so the result on the disk is that
// of all passes made in full, while the calls grow with the number of entries
// and folders, not with their product:
// - a folder above one that stays is not empty;
// - nothing lies below a folder found missing, and what is gone stays gone
//   (nothing is created while the passes run);
// - a folder is tried from the last entry of the pass below it only: before
//   that entry, the entry itself still lies in it, or it has already gone.
// Returns the number of passes made.
int removeListed(const std::vector<std::u16string>& paths, RemovalTarget& target, int maxPasses);
