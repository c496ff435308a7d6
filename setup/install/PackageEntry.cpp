/*
 * Splits package entries into a disk marker, an archive and a saturating declared size, and sums
 * those sizes. It also judges archive entry names and link attributes, so that only names staying
 * below the destination and holding data of their own are extracted.
 */
#include "PackageEntry.h"

#include "StringTable.h"

#include <cstdio>
#include <limits>

namespace {

template <typename Char> bool isSeparator(Char c)
{
    return c == '\\' || c == '/';
}

// "..", and forms Windows trims to it (trailing dots and blanks go).
template <typename String> bool climbsUp(const String& name, size_t start, size_t end)
{
    // A component holding only dots and blanks, with at least two dots, climbs: ". ." and "..."
    // do, while ".", "a.." and an empty component do not.
    int dots = 0;
    for (size_t i = start; i < end; ++i) {
        if (name[i] == '.')
            ++dots;
        else if (name[i] != ' ')
            return false;
    }
    return dots >= 2;
}

} // namespace

uint64_t declaredSizeOf(const std::string& text)
{
    size_t at = text.find(' ');
    if (at == std::string::npos)
        return 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const uint64_t digit = static_cast<uint64_t>(text[at] - '0');
        // The value would pass kMax exactly when value exceeds (kMax - digit) / 10, so it sticks
        // at kMax instead of wrapping.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

bool parsePackageEntry(const std::string& text, PackageEntry& out)
{
    const size_t colon = text.find(':');
    if (text.empty() || colon == std::string::npos)
        return false;
    const size_t space = text.find(' ', colon + 1);
    if (space == std::string::npos)
        return false;
    out.diskMarker = text.substr(0, colon);
    out.archive = text.substr(colon + 1, space - colon - 1);
    // For "D1:data\a.rar 1024", the marker is "D1" and the archive is "data\a.rar". The remainder
    // starts at the space, so declaredSizeOf reads 1024.
    out.declaredSize = declaredSizeOf(text.substr(space));
    return true;
}

namespace {

template <typename String> bool staysBelow(const String& name)
{
    // A leading separator rejects absolute and UNC forms; any colon rejects drives and streams.
    if (name.empty() || isSeparator(name[0]) || name.find(':') != String::npos)
        return false;
    size_t start = 0;
    // Using <= also checks the empty component after a trailing separator. "a\..\b" fails on its
    // second component.
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        if (climbsUp(name, start, end))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool isSafeEntryName(const std::string& name)
{
    return staysBelow(name);
}

bool isSafeEntryName(const std::wstring& name)
{
    return staysBelow(name);
}

bool isLinkEntry(unsigned redirType, unsigned hostOs, unsigned attributes)
{
    constexpr unsigned kReparsePoint = 0x400;                // FILE_ATTRIBUTE_REPARSE_POINT
    constexpr unsigned kTypeMask = 0xF000, kSymlink = 0xA000; // S_IFMT, S_IFLNK
    // Any redirection counts as a link, whatever the host; other hosts never count by attributes.
    if (redirType != 0)
        return true;
    if (hostOs == kHostWindows)
        return (attributes & kReparsePoint) != 0;
    if (hostOs == kHostUnix)
        return (attributes & kTypeMask) == kSymlink;
    return false;
}

std::string packageKey(int n)
{
    char key[32];
    std::snprintf(key, sizeof key, "PATH_SOURCE%d", n);
    return key;
}

uint64_t declaredPackageBytes(const StringTable& strings)
{
    uint64_t total = 0;
    for (int n = 0; n < kPackageEntries; ++n) {
        const uint64_t size = declaredSizeOf(strings.text(packageKey(n).c_str()));
        // Entries with no number add 0; a sum that wraps saturates.
        total = total + size < total ? UINT64_MAX : total + size;
    }
    return total;
}
