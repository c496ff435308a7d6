/*
 * Fixed tables for the language step. A language index picks one of five media folders. A Windows
 * character-set name taken from the string table maps to its number through a linear,
 * case-sensitive search.
 */
#include "Language.h"

#include <cstring>

namespace {

// Indexed by language - 1, so language 1 is the first entry.
const char* const kFolders[] = {"MediaEngl", "MediaFran", "MediaGerm", "MediaItal", "MediaSpan"};

struct CharsetName {
    const char* name;
    int number;
};

const CharsetName kCharsets[] = {
    {"ANSI_CHARSET", 0},        {"BALTIC_CHARSET", 186},   {"CHINESEBIG5_CHARSET", 136},
    {"DEFAULT_CHARSET", 1},     {"EASTEUROPE_CHARSET", 238}, {"GB2312_CHARSET", 134},
    {"GREEK_CHARSET", 161},     {"HANGUL_CHARSET", 129},   {"MAC_CHARSET", 77},
    {"OEM_CHARSET", 255},       {"RUSSIAN_CHARSET", 204},  {"SHIFTJIS_CHARSET", 128},
    {"SYMBOL_CHARSET", 2},      {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"JOHAB_CHARSET", 130},     {"ARABIC_CHARSET", 178},   {"HEBREW_CHARSET", 177},
    {"THAI_CHARSET", 222},
};

} // namespace

const char* languageFolder(int language)
{
    return language >= 1 && language <= 5 ? kFolders[language - 1] : nullptr;
}

int charsetFromName(const char* name, int current)
{
    // A null or empty name keeps `current`, the same as an unknown name.
    if (name == nullptr || name[0] == 0)
        return current;
    for (const CharsetName& c : kCharsets)
        if (std::strcmp(c.name, name) == 0)
            return c.number;
    return current;
}
