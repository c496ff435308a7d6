/*
 * Cleans up paths built by joining texts: drops doubled separators and splits off the folder part.
 */
#include "PathText.h"

std::string normalizePath(const std::string& path)
{
    std::string out = path;
    // A network path's leading "\\" is its name, not a doubled separator.
    const bool network = out.size() >= 2 && out[0] == '\\' && out[1] == '\\';
    size_t i = network ? 3 : 1;
    while (i < out.size()) {
        char c = out[i];
        if ((c == '\\' || c == '/') && out[i - 1] == c) {
            out.erase(i - 1, 1);
            // After the erase, the character at i - 1 is the one just kept; the scan then skips
            // ahead two.
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

std::string folderOf(const std::string& path)
{
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos)
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
    return path.substr(0, cut + 1);
}
