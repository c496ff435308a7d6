// The presenter: owns the 24-bit back buffer every control draws into, and
// copies it one to one to the installer's window each frame, together with
// three logos along the bottom edge of the display.
#pragma once

#include "Display.h"
#include "Surface.h"

#include <array>
#include <cstdint>
#include <string>

// The 40-byte header of a bottom-up, uncompressed 24-bit device-independent
// bitmap, laid out as the system's own.
struct BitmapHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};
static_assert(sizeof(BitmapHeader) == 40, "the system's bitmap header is 40 bytes");

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

class Presenter : public Display {
public:
    enum Logo { LogoLeft, LogoRight, LogoMiddle, LogoCount };

    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Takes the window's client size as the destination, loads the three
    // logos from "MainMedia" below the current directory (a missing or
    // unsupported one stays empty) and creates the back buffer.
    bool attach(void* window) override;
    void drawImagePart(Surface& surface, int32_t x, int32_t y, const Rect& sourceRect, float alpha) override;
    void drawImage(Surface& surface, int32_t x, int32_t y, float alpha) override;
    void setClip(const Rect* rect) override;
    // Copies the back buffer to `destination` in the whole window, then the
    // logos against the display's resolution.
    void present() override;
    // The back buffer becomes rect's size (black) and lands at rect's place.
    void createBackBuffer(const Rect& rect) override;

    // Where each logo goes on a display of the given resolution: left at
    // (0, H - h), right at (W - w, H - h), middle at ((W - w) / 2, H - h).
    std::array<Point, LogoCount> logoPositions(int32_t displayWidth, int32_t displayHeight) const;

    // Loads one logo. Only 24-bit pictures whose width is a multiple of four
    // pixels can be handed to the system as they are (rows of whole 4-byte
    // units); any other picture, or a missing file, leaves the logo empty,
    // and it is not shown.
    // The logo's bitmap description follows at the next createBackBuffer.
    bool loadLogo(Logo which, const std::string& path);

    const Surface& backBuffer() const { return backBuffer_; }
    const Surface& logo(Logo which) const { return logos_[which]; }
    const Rect& destination() const { return destination_; }
    const Rect& clip() const { return clip_; }
    void* window() const { return window_; }
    // Index LogoCount is the back buffer's.
    const BitmapHeader& bitmapHeader(int index) const { return headers_[index]; }

private:
    void bind(void* window, const Rect& client);

    Surface backBuffer_;
    std::array<Surface, LogoCount> logos_;
    Rect destination_;
    Rect clip_;
    void* window_ = nullptr;
    std::array<BitmapHeader, LogoCount + 1> headers_{};
};

// The program's single presenter.
Presenter& presenter();
