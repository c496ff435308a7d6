/*
 * Path-text helpers for the removal passes; "\" and "/" both count as separators. foldersAbove
 * cuts a path at its separators one by one and drops root texts, and entryPath joins relative log
 * entries under the installation folder.
 */
#include "RemovalPaths.h"

namespace removal_paths {

namespace {

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// "", "\", "X:", "X:\", "\\server" and "\\server\share": removing these is
// never meant, and "X:" alone would name the current folder of that drive.
bool isRoot(const std::u16string& folder)
{
    size_t n = folder.size();
    if (n == 0 || (n == 1 && isSeparator(folder[0])))
        return true;
    if (n >= 2 && folder[1] == u':' && (n == 2 || (n == 3 && isSeparator(folder[2]))))
        return true;
    // A UNC text is a root while at most one separator follows the leading two: "\\srv" has none,
    // "\\srv\share" one, "\\srv\share\a" two.
    if (n >= 2 && isSeparator(folder[0]) && isSeparator(folder[1])) {
        size_t separators = 0;
        for (size_t i = 2; i < n; ++i)
            separators += isSeparator(folder[i]) ? 1 : 0;
        return separators <= 1;
    }
    return false;
}

} // namespace

bool isAbsoluteEntry(const std::u16string& entry)
{
    // "C:\a" (four characters) is full; "C:\" and shorter texts are not.
    return entry.size() > 3 && entry[1] == u':';
}

std::u16string entryPath(const std::u16string& installDir, const std::u16string& entry)
{
    if (isAbsoluteEntry(entry))
        return entry;
    return installDir + u"\\" + entry;
}

std::vector<std::u16string> foldersAbove(const std::u16string& path)
{
    std::vector<std::u16string> folders;
    std::u16string folder = folderOf(path);
    // Trace for "C:\a\b\c.txt": "C:\a\b" is kept, then "C:\a", then "C:" is a root and skipped;
    // with no separator left, the loop ends.
    while (!folder.empty()) {
        if (!isRoot(folder))
            folders.push_back(folder);
        size_t cut = folder.find_last_of(u"\\/");
        if (cut == std::u16string::npos)
            break;
        folder.resize(cut);
    }
    return folders;
}

bool hasDotComponent(const std::u16string& path)
{
    size_t start = 0;
    // Using "<=" checks the part after a trailing separator too; start then passes size() and the
    // loop ends.
    while (start <= path.size()) {
        size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string::npos)
            end = path.size();
        std::u16string part = path.substr(start, end - start);
        if (part == u"." || part == u"..")
            return true;
        start = end + 1;
    }
    return false;
}

bool isUsableFolderText(const std::u16string& text)
{
    if (text.empty())
        return false;
    for (char16_t c : text) {
        if (c < 0x20 || c == u'"' || c == u'*' || c == u'?' || c == u'<' || c == u'>' || c == u'|')
            return false;
    }
    return true;
}

std::u16string folderOf(const std::u16string& path)
{
    size_t cut = path.find_last_of(u"\\/");
    return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
}

} // namespace removal_paths
