/*
 * Free-space arithmetic on whole-megabyte counts, with the needed size read from the string table.
 */
#include "SpaceCheck.h"

#include "StringTable.h"

int spaceNeeded(const StringTable& strings)
{
    return strings.number("INT_SPACE_NEED");
}

bool tooLittleSpace(uint64_t freeMegabytes, int needMegabytes)
{
    return freeMegabytes < static_cast<uint64_t>(static_cast<int64_t>(needMegabytes));
}

std::string outOfSpaceMessage(const StringTable& strings, uint64_t freeMegabytes, int needMegabytes)
{
    const uint64_t need = static_cast<uint64_t>(static_cast<int64_t>(needMegabytes));
    // Example: need 500, free 120 gives 380. When free exceeds need, the unsigned difference wraps
    // and its low 32 bits read as negative: need 100, free 150 gives -50.
    const int32_t missing = static_cast<int32_t>(static_cast<uint32_t>(need - freeMegabytes));
    // Each text() reuses one buffer: take a copy before the next lookup.
    std::string message = strings.text("MSG_OUT_OF_SPACE1");
    message += " " + std::to_string(needMegabytes) + " " + strings.text("MSG_MB") + " ";
    message += strings.text("MSG_OUT_OF_SPACE2");
    message += " " + std::to_string(missing) + " ";
    message += strings.text("MSG_OUT_OF_SPACE3");
    return message;
}
