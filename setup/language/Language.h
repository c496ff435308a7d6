// The language media folder, the window title and the language step.
#pragma once

#include "MediaFolder.h"

#include <string>

// The caption of the window and of the system message boxes.
std::u16string& windowTitle();

// Folder of a language index (1 to 5), or null outside that range.
const char* languageFolder(int language);
// The character-set number named by `name` (exact, case-sensitive), or
// `current` when the name is empty or unknown.
int charsetFromName(const char* name, int current);

// Loads the language's table (asking for the disk until it loads), sets the
// character set, builds the screens, the title and the default folder.
bool selectLanguage(int language);
