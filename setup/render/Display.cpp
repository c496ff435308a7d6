/*
 * Stores the program-wide Display pointer without owning or deleting it.
 */
#include "Display.h"

namespace {
Display* g_display = nullptr;
}

Display* display()
{
    return g_display;
}

void setDisplay(Display* value)
{
    g_display = value;
}
