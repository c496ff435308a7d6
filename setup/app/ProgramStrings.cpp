/*
 * Gives the program-wide string table and window title, each made on first use.
 */
#include "ProgramStrings.h"

StringTable& strings()
{
    static StringTable table;
    return table;
}

std::u16string& windowTitle()
{
    static std::u16string title = u"Installation";
    return title;
}
