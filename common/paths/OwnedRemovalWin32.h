// Removing files and folders only where they are ours. Every call opens the
// object itself (a link as the link, never what it leads to), asks the
// system for the object's final path, and deletes through that same handle
// only when the final path lies where the roots allow: a link in a folder
// above the object, or a name swapped between the check and the deletion,
// can never steer a removal elsewhere.
#pragma once

#include <string>
#include <vector>

enum class OwnedRemoval {
    Removed,
    Missing,  // nothing of that name exists
    Occupied, // it stays: not empty, in use, a folder link, or not of the kind asked for
    Refused,  // it lies outside the roots, or is a root or above one
    Failed,   // it stays for another reason
};

// Where an object lies: its volume, and its final path on that volume
// ("\Games\Demo\x.txt"), with long names.
struct OwnedLocation {
    unsigned long volume = 0;
    std::u16string path;
};

// The folders a removal may work in, each held as its location.
class OwnedRoots {
public:
    enum class Scope {
        Contents,          // anything strictly below the folder
        ContentsAndFolder, // that, and the folder itself once it is empty
        Shortcuts,         // shortcut files (.lnk, .url) and folders strictly below
    };

    // Adds `folder`, resolved through any link to its final location; false
    // when it cannot be opened or is a volume's root.
    bool add(const std::u16string& folder, Scope scope);
    bool empty() const { return roots_.empty(); }

    // True when an object at this location may go.
    bool allows(const OwnedLocation& where, bool folder) const;

private:
    struct Root {
        OwnedLocation where;
        Scope scope;
    };
    std::vector<Root> roots_;
};

// The final path, in "C:\..." form, of an existing folder or file, through
// any link; empty when it cannot be told or lies on no lettered drive.
std::u16string resolvedPath(const std::u16string& path);

// True when `path` names a folder, not a link, whose final path the roots
// allow: one whose entries a removal may walk.
bool ownsFolder(const OwnedRoots& roots, const std::u16string& path);

enum class ReadOnlyFiles { Stay, Go };

// Deletes a file, or a link of either kind as the link itself. With Go a
// read-only file goes too; one that stays keeps its attributes. A folder is
// Occupied.
OwnedRemoval deleteOwnedFile(const OwnedRoots& roots, const std::u16string& path,
                             ReadOnlyFiles readOnly = ReadOnlyFiles::Go);

// Removes an empty folder. A folder link is Occupied: removing it would
// succeed whatever lies behind it, so it is no folder the removal emptied.
OwnedRemoval removeOwnedFolder(const OwnedRoots& roots, const std::u16string& path);

// The form of a path for the file calls: long paths get the "\\?\" prefix.
std::wstring ownedApiPath(const std::u16string& path);
