// The drawing interface of the presenter. Every control draws through the
// program-wide Display; before the presenter is attached there is none, and
// controls then draw nothing.
#pragma once

#include "Rect.h"

class Surface;

class Display {
public:
    virtual ~Display() = default;
    // Binds to the window (a HWND on Windows).
    virtual bool attach(void* window) = 0;
    virtual void drawImagePart(Surface& surface, int32_t x, int32_t y, const Rect& sourceRect, float alpha) = 0;
    virtual void drawImage(Surface& surface, int32_t x, int32_t y, float alpha) = 0;
    // nullptr: the whole back buffer.
    virtual void setClip(const Rect* rect) = 0;
    virtual void present() = 0;
    virtual void createBackBuffer(const Rect& rect) = 0;
};

// The program-wide pointer; null until the presenter is attached.
Display* display();
void setDisplay(Display* display);
