/*
 * Checks folder names and paths against Windows naming rules and compares folders. isPlainName
 * checks one component at a time. isBareFolderName applies it to a whole name, and
 * isLocalFolderPath applies it to each part of a drive-letter path. comparableFolder produces the
 * form that isSameOrBelow compares exactly.
 */
#include "FolderRules.h"

#include <type_traits>

namespace {

template <typename Char> bool isSeparator(Char c)
{
    return c == '\\' || c == '/';
}

// Characters no file or folder name may hold: they would make a name mean
// something else (a pattern, a redirection, a device form).
template <typename Char> bool isReserved(Char c)
{
    // The unsigned cast keeps signed chars above 127 from reading as negative and so as control
    // characters.
    return static_cast<std::make_unsigned_t<Char>>(c) < 32 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*';
}

// One name between separators: not empty, not "." or "..", no trailing dot
// or blank, and no colon or reserved character.
template <typename String> bool isPlainName(const String& text, size_t start, size_t end)
{
    if (end <= start)
        return false;
    const auto last = text[end - 1];
    if (last == '.' || last == ' ')
        return false;
    for (size_t i = start; i < end; ++i)
        if (text[i] == ':' || isSeparator(text[i]) || isReserved(text[i]))
            return false;
    return true;
}

} // namespace

bool isBareFolderName(const std::string& name)
{
    return isPlainName(name, 0, name.size());
}

bool isLocalFolderPath(const std::wstring& path)
{
    // "C:\" passes this check but names no folder, so it ends with named still false. Empty parts,
    // as in "C:\Games\\X", are skipped.
    const bool driveLetter = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (!driveLetter || path[1] != ':' || !isSeparator(path[2]))
        return false;
    bool named = false;
    size_t start = 3;
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (end > start) {
            if (!isPlainName(path, start, end))
                return false;
            named = true;
        }
        start = end + 1;
    }
    return named;
}

std::wstring comparableFolder(const std::wstring& path)
{
    std::wstring out;
    out.reserve(path.size());
    for (wchar_t c : path) {
        if (isSeparator(c)) {
            if (!out.empty() && out.back() == '\\')
                continue;
            c = '\\';
        } else if (c >= 'a' && c <= 'z') {
            // Only ASCII letters are upper-cased.
            c = static_cast<wchar_t>(c - 'a' + 'A');
        }
        out.push_back(c);
    }
    // For example, "c:/games//" becomes "C:\GAMES".
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

bool isSameOrBelow(const std::wstring& folder, const std::wstring& root)
{
    if (root.empty() || folder.compare(0, root.size(), root) != 0)
        return false;
    // "C:\GAMES2" is not below "C:\GAMES", because the character after the root must be a
    // backslash.
    return folder.size() == root.size() || folder[root.size()] == '\\';
}
