// What the installer's window procedure does with each message, free of the
// Windows headers so that it can be tested by the actions it causes.
#pragma once

#include "InputCodes.h"

#include <cstdint>

// The effects a message can have; the application implements them.
class WindowActions {
public:
    virtual ~WindowActions() = default;
    virtual void postQuit() = 0;
    virtual void setWindowActive(bool active) = 0;
    virtual bool windowActive() const = 0;
    virtual void setSessionEnding() = 0;
    // The session ends now (the process is ended after this message).
    virtual void endSession() = 0;
    virtual void setKeyHeld(bool held) = 0;
    virtual void renderFrame() = 0;
    virtual void redraw() = 0;
    virtual void paintBands() = 0;
    virtual bool hasCurrentScreen() const = 0;
    // (x, y) in window coordinates: the receiver converts them.
    virtual void mouse(int event, int32_t x, int32_t y) = 0;
    virtual void key(uint32_t code) = 0;
};

enum class Routed {
    Default,   // hand the message to the default window procedure afterwards
    Erased,    // background erased: return 1 without the default procedure
};

Routed routeWindowMessage(WindowActions& actions, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The mouse event code of a mouse message, 0 for any other message.
int mouseEventOf(uint32_t message);
