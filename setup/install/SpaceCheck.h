// The free-space check of the installation start. Sizes in whole megabytes.
#pragma once

#include <cstdint>
#include <string>

class StringTable;

// INT_SPACE_NEED read as a decimal integer; 0 when missing.
int spaceNeeded(const StringTable& strings);

// True when `freeMegabytes` is below `needMegabytes` widened with its sign:
// a negative need makes every drive too small.
bool tooLittleSpace(uint64_t freeMegabytes, int needMegabytes);

// MSG_OUT_OF_SPACE1, " <need> <MSG_MB> ", MSG_OUT_OF_SPACE2, " <need - free> "
// (its low 32 bits, signed), MSG_OUT_OF_SPACE3.
std::string outOfSpaceMessage(const StringTable& strings, uint64_t freeMegabytes, int needMegabytes);
