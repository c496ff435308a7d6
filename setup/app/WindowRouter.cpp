/*
 * Translates each window message into calls on a WindowActions object, so the message logic can be
 * tested without a real window. routeWindowMessage switches on the message and reads the
 * activation state, key codes and packed mouse coordinates out of wParam and lParam. It then tells
 * the caller whether the default window procedure should still run. mouseEventOf maps mouse
 * messages to event codes.
 */
#include "WindowRouter.h"

namespace {

// The WM_SIZE codes for a minimized window and for a window hidden because another one was
// maximized.
constexpr uintptr_t kSizeMinimized = 1, kSizeMaxHide = 4;
// The WM_ACTIVATE states for activation by other means and by a mouse click. A state of 0 is
// deactivation.
constexpr uintptr_t kActive = 1, kClickActive = 2;

bool isPassedKey(uintptr_t virtualKey)
{
    // The edit field's keys that arrive without a character.
    return virtualKey == KeyLeft || virtualKey == KeyRight || virtualKey == KeyHome || virtualKey == KeyEnd ||
           virtualKey == KeyDelete;
}

} // namespace

int mouseEventOf(uint32_t message)
{
    switch (message) {
    case wm::MouseMove: return MouseMoved;
    case wm::LeftDown: return MouseLeftDown;
    case wm::LeftUp: return MouseLeftUp;
    case wm::RightDown: return MouseRightDown;
    case wm::RightUp: return MouseRightUp;
    case wm::MiddleDown: return MouseMiddleDown;
    case wm::MiddleUp: return MouseMiddleUp;
    case wm::LeftDoubleClick: return MouseLeftDoubleClick;
    case wm::RightDoubleClick: return MouseRightDoubleClick;
    case wm::MiddleDoubleClick: return MouseMiddleDoubleClick;
    default: return 0;
    }
}

Routed routeWindowMessage(WindowActions& actions, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case wm::Destroy:
        actions.postQuit();
        break;
    case wm::Size:
        // Any other size code (restored, maximized, shown again) counts as active.
        actions.setWindowActive(wParam != kSizeMinimized && wParam != kSizeMaxHide);
        break;
    case wm::Activate: {
        // The state is the low word. The high word carries the minimized flag, which is ignored
        // here.
        uintptr_t state = wParam & 0xFFFF;
        bool active = state == kActive || state == kClickActive;
        actions.setWindowActive(active);
        if (active)
            actions.renderFrame();
        break;
    }
    case wm::Paint:
        actions.redraw();
        break;
    case wm::QueryEndSession:
        actions.setSessionEnding();
        break;
    case wm::EndSession:
        // A zero wParam means the session is not ending after all, so nothing happens.
        if (wParam != 0)
            actions.endSession();
        break;
    case wm::EraseBackground:
        actions.paintBands();
        return Routed::Erased;
    case wm::KeyDown:
        // Only these keys are forwarded here, since they bring no WM_CHAR. All other keys reach
        // key() through Char, so no key arrives twice. The held flag is set whether or not a
        // screen exists.
        if (isPassedKey(wParam) && actions.hasCurrentScreen())
            actions.key(static_cast<uint32_t>(wParam));
        actions.setKeyHeld(true);
        break;
    case wm::KeyUp:
        actions.setKeyHeld(false);
        break;
    case wm::Char:
        if (actions.hasCurrentScreen())
            actions.key(static_cast<uint32_t>(wParam));
        break;
    default:
        // A message that maps to no mouse event is dropped here, and so is any mouse event that
        // arrives while there is no current screen.
        if (int event = mouseEventOf(message); event != 0 && actions.hasCurrentScreen()) {
            uintptr_t bits = static_cast<uintptr_t>(lParam);
            // x is the low 16 bits of lParam and y the next 16: 0x00C80064 gives (100, 200).
            actions.mouse(event, static_cast<int32_t>(bits & 0xFFFF), static_cast<int32_t>((bits >> 16) & 0xFFFF));
        }
        break;
    }
    return Routed::Default;
}
