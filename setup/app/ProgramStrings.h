// setup's program-wide texts: the string table, loaded from the language
// media folder, and the caption of the window and the system boxes.
#pragma once

#include "StringTable.h"

#include <string>

StringTable& strings();
std::u16string& windowTitle();
