// Ties the platform-free input codes to the system's own values: a mismatch
// fails the Windows build instead of silently losing input.
#include "InputCodes.h"

#include <windows.h>

// Window life-cycle and painting messages; each named code must equal the number Windows sends.
static_assert(wm::Destroy == WM_DESTROY && wm::Size == WM_SIZE && wm::Activate == WM_ACTIVATE &&
                  wm::Paint == WM_PAINT && wm::QueryEndSession == WM_QUERYENDSESSION && wm::EndSession == WM_ENDSESSION &&
                  wm::EraseBackground == WM_ERASEBKGND,
              "window messages");
// Keyboard messages, including the translated character message.
static_assert(wm::KeyDown == WM_KEYDOWN && wm::KeyUp == WM_KEYUP && wm::Char == WM_CHAR, "key messages");
// Mouse button and movement messages, double-clicks included.
static_assert(wm::MouseMove == WM_MOUSEMOVE && wm::LeftDown == WM_LBUTTONDOWN && wm::LeftUp == WM_LBUTTONUP &&
                  wm::LeftDoubleClick == WM_LBUTTONDBLCLK && wm::RightDown == WM_RBUTTONDOWN &&
                  wm::RightUp == WM_RBUTTONUP && wm::RightDoubleClick == WM_RBUTTONDBLCLK &&
                  wm::MiddleDown == WM_MBUTTONDOWN && wm::MiddleUp == WM_MBUTTONUP &&
                  wm::MiddleDoubleClick == WM_MBUTTONDBLCLK,
              "mouse messages");
// The editing keys the platform-free code compares virtual-key values against; a mismatch here
// would make those keys do nothing.
static_assert(KeyBackspace == VK_BACK && KeyEnd == VK_END && KeyHome == VK_HOME && KeyLeft == VK_LEFT &&
                  KeyRight == VK_RIGHT && KeyDelete == VK_DELETE,
              "virtual keys");
