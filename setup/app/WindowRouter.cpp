#include "WindowRouter.h"

namespace {

constexpr uintptr_t kSizeMinimized = 1, kSizeMaxHide = 4;
constexpr uintptr_t kActive = 1, kClickActive = 2;

bool isPassedKey(uintptr_t virtualKey)
{
    // Left, right, home, end, delete: the edit field's keys.
    return virtualKey == 37 || virtualKey == 39 || virtualKey == 36 || virtualKey == 35 || virtualKey == 46;
}

} // namespace

int mouseEventOf(uint32_t message)
{
    switch (message) {
    case wm::MouseMove: return 2;
    case wm::LeftDown: return 3;
    case wm::LeftUp: return 4;
    case wm::RightDown: return 5;
    case wm::RightUp: return 6;
    case wm::MiddleDown: return 7;
    case wm::MiddleUp: return 8;
    case wm::LeftDoubleClick: return 9;
    case wm::RightDoubleClick: return 10;
    case wm::MiddleDoubleClick: return 11;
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
        actions.setWindowActive(wParam != kSizeMinimized && wParam != kSizeMaxHide);
        break;
    case wm::Activate: {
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
    case wm::EraseBackground:
        actions.paintBands();
        return Routed::Erased;
    case wm::KeyDown:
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
        if (int event = mouseEventOf(message); event != 0 && actions.hasCurrentScreen()) {
            uintptr_t bits = static_cast<uintptr_t>(lParam);
            actions.mouse(event, static_cast<int32_t>(bits & 0xFFFF), static_cast<int32_t>((bits >> 16) & 0xFFFF));
        }
        break;
    }
    return Routed::Default;
}
