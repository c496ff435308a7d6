// The few operating-system services the controls need: the mouse cursor, a
// millisecond clock and the left mouse button's state. The program uses the
// platform's own implementation unless another one is installed (tests).
#pragma once

#include <cstdint>

enum class CursorKind : uint8_t {
    Arrow,
    TextBeam,
};

class UiPlatform {
public:
    virtual ~UiPlatform() = default;
    virtual void setCursor(CursorKind kind) = 0;
    virtual uint32_t milliseconds() = 0;
    // The button's state as of the message being handled.
    virtual bool leftButtonDown() = 0;
};

UiPlatform& uiPlatform();
// nullptr restores the platform's own implementation.
void setUiPlatform(UiPlatform* platform);
