/*
 * Keeps the latest mouse position and key-held flag in file-scope variables; the setters overwrite
 * them and the getters read them back.
 */
#include "InputState.h"

namespace {
int32_t gMouseX = 0;
int32_t gMouseY = 0;
bool gKeyHeld = false;
} // namespace

void setMousePosition(int32_t x, int32_t y)
{
    gMouseX = x;
    gMouseY = y;
}

int32_t mouseX()
{
    return gMouseX;
}

int32_t mouseY()
{
    return gMouseY;
}

void setKeyHeld(bool held)
{
    gKeyHeld = held;
}

bool keyHeld()
{
    return gKeyHeld;
}
