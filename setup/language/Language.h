// The language step: the language media folder, the font character set and
// the language's string table.
#pragma once

#include "MediaFolder.h"

class StringTable;

// Folder of a language index (1 to 5), or null outside that range.
const char* languageFolder(int language);
// The character-set number named by `name` (exact, case-sensitive), or
// `current` when the name is empty or unknown.
int charsetFromName(const char* name, int current);

// Loads `table` from the current media folder's strings.txt, asking for the
// installation disk until it loads, then sets the character set the table
// names.
void loadLanguageTable(StringTable& table);
