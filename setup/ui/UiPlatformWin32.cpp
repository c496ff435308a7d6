#include "UiPlatform.h"

#include <windows.h>

namespace {
class Win32Platform : public UiPlatform {
public:
    void setCursor(CursorKind kind) override
    {
        SetCursor(LoadCursor(nullptr, kind == CursorKind::TextBeam ? IDC_IBEAM : IDC_ARROW));
    }

    uint32_t milliseconds() override { return GetTickCount(); }

    // GetKeyState, not GetAsyncKeyState: the state that goes with the
    // message being handled.
    bool leftButtonDown() override { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; }
};
} // namespace

UiPlatform& defaultUiPlatform()
{
    static Win32Platform platform;
    return platform;
}
