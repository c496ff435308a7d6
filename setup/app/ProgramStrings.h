// setup's one string table, loaded from the language media folder.
#pragma once

#include "StringTable.h"

StringTable& strings();
