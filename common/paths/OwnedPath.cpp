/*
 * Checks and compares paths as text alone, with no file system calls. Paths are split into names
 * at either separator and compared name by name, with letters folded only in ASCII.
 * isPlainFullPath judges form only, while liesBelow and samePath share startsWith, which also
 * reports how many names the path has beyond the root.
 */
#include "OwnedPath.h"

#include <vector>

namespace owned_path {

namespace {

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool isLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool isForbidden(char16_t c)
{
    return c < 0x20 || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

// The names of a path, drive first; a separator at the end adds no name.
std::vector<std::u16string> namesOf(const std::u16string& path)
{
    std::vector<std::u16string> names;
    std::u16string name;
    for (char16_t c : path) {
        if (isSeparator(c)) {
            names.push_back(name);
            name.clear();
        } else {
            name.push_back(c);
        }
    }
    if (!name.empty())
        names.push_back(name);
    return names;
}

bool sameName(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

// True when the first names of `path` are those of `root`; `extra` is how
// many names `path` has beyond them.
bool startsWith(const std::u16string& path, const std::u16string& root, size_t& extra)
{
    std::vector<std::u16string> p = namesOf(path);
    std::vector<std::u16string> r = namesOf(root);
    // An empty root text has no names and matches nothing.
    if (r.empty() || p.size() < r.size())
        return false;
    for (size_t i = 0; i < r.size(); ++i) {
        if (!sameName(p[i], r[i]))
            return false;
    }
    extra = p.size() - r.size();
    return true;
}

} // namespace

bool isPlainFullPath(const std::u16string& path)
{
    if (path.size() < 4 || !isLetter(path[0]) || path[1] != u':' || !isSeparator(path[2]))
        return false;
    // Each pass takes one name up to the next separator; a separator as the last character leaves
    // start at the end and stops the loop, so one trailing separator passes but two make an empty
    // name and fail.
    size_t start = 3;
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (end == start)
            return false;
        for (size_t i = start; i < end; ++i) {
            if (isForbidden(path[i]))
                return false;
        }
        char16_t last = path[end - 1];
        if (last == u'.' || last == u' ')
            return false;
        start = end + 1;
    }
    return true;
}

bool liesBelow(const std::u16string& path, const std::u16string& root)
{
    size_t extra = 0;
    return startsWith(path, root, extra) && extra > 0;
}

bool samePath(const std::u16string& a, const std::u16string& b)
{
    size_t extra = 0;
    return startsWith(a, b, extra) && extra == 0;
}

bool isShortcutFile(const std::u16string& path)
{
    // A character that is not a separator must precede the four-character extension, so ".lnk"
    // alone or "C:\.lnk" is no shortcut.
    if (path.size() < 5 || isSeparator(path[path.size() - 5]))
        return false;
    std::u16string extension = path.substr(path.size() - 4);
    return sameName(extension, u".lnk") || sameName(extension, u".url");
}

std::u16string driveFormOf(const std::u16string& finalPath)
{
    const std::u16string prefix = u"\\\\?\\";
    // The long-path prefix is stripped first; without it the text must already start with a
    // letter, ":" and a separator.
    std::u16string path = finalPath.compare(0, prefix.size(), prefix) == 0 ? finalPath.substr(prefix.size())
                                                                           : finalPath;
    if (path.size() < 3 || !isLetter(path[0]) || path[1] != u':' || !isSeparator(path[2]))
        return {};
    return path;
}

} // namespace owned_path
