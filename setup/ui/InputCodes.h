// The input codes of the user interface and the window messages they come
// from, in one place. The numbers are the system's own window-message and
// virtual-key values; the Windows build checks them against its headers
// (setup/app/InputCodesWin32.cpp).
#pragma once

#include <cstdint>

// Mouse event codes passed to Control::mouse.
enum MouseEvent : int {
    MouseMoved = 2,
    MouseLeftDown = 3,
    MouseLeftUp = 4,
    MouseRightDown = 5,
    MouseRightUp = 6,
    MouseMiddleDown = 7,
    MouseMiddleUp = 8,
    MouseLeftDoubleClick = 9,
    MouseRightDoubleClick = 10,
    MouseMiddleDoubleClick = 11,
};

// Key codes passed to Control::key: a character, or one of these editing
// keys (virtual-key numbers; Backspace arrives as its character).
enum KeyCode : uint32_t {
    KeyBackspace = 8,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyRight = 39,
    KeyDelete = 46,
};

// Window messages the installer's window procedure handles.
namespace wm {
constexpr uint32_t Destroy = 0x0002, Size = 0x0005, Activate = 0x0006, Paint = 0x000F,
                   QueryEndSession = 0x0011, EndSession = 0x0016, EraseBackground = 0x0014, KeyDown = 0x0100,
                   KeyUp = 0x0101, Char = 0x0102, MouseMove = 0x0200, LeftDown = 0x0201,
                   LeftUp = 0x0202, LeftDoubleClick = 0x0203, RightDown = 0x0204, RightUp = 0x0205,
                   RightDoubleClick = 0x0206, MiddleDown = 0x0207, MiddleUp = 0x0208,
                   MiddleDoubleClick = 0x0209;
}
