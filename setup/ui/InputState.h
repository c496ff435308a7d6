// Program-wide input state shared by the window procedure and the controls.
// The window procedure sets the mouse position (in back-buffer coordinates)
// before each mouse event, and the key-held flag on key-down / key-up.
#pragma once

#include <cstdint>

void setMousePosition(int32_t x, int32_t y);
int32_t mouseX();
int32_t mouseY();

// True between a key-down message and the next key-up message.
void setKeyHeld(bool held);
bool keyHeld();
