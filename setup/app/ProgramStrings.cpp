#include "ProgramStrings.h"

StringTable& strings()
{
    static StringTable table;
    return table;
}
