// The package entries of the string table, PATH_SOURCE0 to PATH_SOURCE127:
// "disk marker:archive path declared size", anything after the size ignored.
#pragma once

#include <cstdint>
#include <string>

class StringTable;

constexpr int kPackageEntries = 128;

struct PackageEntry {
    std::string diskMarker; // a file or folder whose presence shows the right disk
    std::string archive;    // relative to the medium folder
    uint64_t declaredSize = 0;
};

// "PATH_SOURCE<n>".
std::string packageKey(int n);

// False for an entry that is empty, has no colon, or no space after the
// colon; such an entry is skipped.
bool parsePackageEntry(const std::string& text, PackageEntry& out);

// The size an entry adds to the total: the unsigned decimal number after its
// first space (leading blanks allowed, saturating), 0 when there is no space
// or no number. Counted for every entry with a space, as the size pass does.
uint64_t declaredSizeOf(const std::string& text);

// The size pass: the declared sizes of PATH_SOURCE0 to PATH_SOURCE127
// added up (saturating).
uint64_t declaredPackageBytes(const StringTable& strings);

// True for an archive entry name that stays below the destination folder:
// not empty, not absolute, no drive or other colon, no ".." component (nor
// one of dots and blanks only, which Windows trims to "..").
bool isSafeEntryName(const std::string& name);
