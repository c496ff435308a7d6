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
// not empty, not absolute (which covers UNC and "\\?\" forms), no drive or
// stream colon, no ".." component (nor one of dots and blanks only, which
// Windows trims to ".."). The wide form checks the name the library writes,
// the narrow one the name recorded for the removal.
bool isSafeEntryName(const std::string& name);
bool isSafeEntryName(const std::wstring& name);

// The library's host systems (HeaderDataEx::hostOs) and the redirection
// kinds of an entry (redirType, 0 for none).
enum : unsigned { kHostWindows = 2, kHostUnix = 3 };

// True for an entry that unpacks as a link rather than as data of its own:
// any redirection (symbolic link, junction, hard link, copy of another
// entry), a Windows entry with the reparse-point attribute, or a Unix entry
// whose mode says symbolic link. Such entries are skipped: where they point
// is outside the name checks.
bool isLinkEntry(unsigned redirType, unsigned hostOs, unsigned attributes);
