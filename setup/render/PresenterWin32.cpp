// Binding to the installer's window and copying frames into it with GDI.
#include "Presenter.h"

#include "WinHandles.h"

#include <windows.h>

#include <cstring>

// copySurface copies this header byte for byte into the system's BITMAPINFOHEADER, so the two
// layouts must have the same size.
static_assert(sizeof(BitmapHeader) == sizeof(BITMAPINFOHEADER), "same layout as the system's header");

namespace {

// StretchDIBits scales the whole surface to width x height at (x, y): present stretches the back
// buffer to fill destination_ and draws each logo at its own size. The surface is skipped when it
// has no pixels, or when the header's width and height differ from the surface's.
void copySurface(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, const Surface& surface,
                 const BitmapHeader& header)
{
    // A description older than its picture would make the system read past it.
    if (!surface.hasPixels() || header.width != surface.width() || header.height != surface.height())
        return;
    // Zeroed, so the colour table is empty; a 24-bit picture with DIB_RGB_COLORS needs none.
    BITMAPINFO info = {};
    std::memcpy(&info.bmiHeader, &header, sizeof header);
    StretchDIBits(dc, x, y, width, height, 0, 0, surface.width(), surface.height(), surface.pixels(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

bool Presenter::attach(void* window)
{
    RECT client = {};
    const bool ok = GetClientRect(static_cast<HWND>(window), &client) != 0;
    // bind runs whether or not GetClientRect succeeded; ok only reports that result to the caller.
    bind(window, Rect{0, 0, client.right - client.left, client.bottom - client.top});
    return ok;
}

void Presenter::present()
{
    HWND target = static_cast<HWND>(window_);
    if (target == nullptr)
        return;
    // The device context of the whole window, frame included.
    const WindowDc windowDc(target, GetWindowDC(target));
    HDC dc = windowDc.get();
    if (dc == nullptr)
        return;
    copySurface(dc, destination_.x, destination_.y, destination_.width, destination_.height, backBuffer_,
                headers_[LogoCount]);
    // Logos are placed against the screen's resolution, not the window's size. For example, on a
    // 1920 x 1080 display a 200 x 60 right logo lands at (1720, 1020).
    const int32_t displayWidth = GetDeviceCaps(dc, HORZRES);
    const int32_t displayHeight = GetDeviceCaps(dc, VERTRES);
    const std::array<Point, LogoCount> at = logoPositions(displayWidth, displayHeight);
    // Empty logos draw nothing, because copySurface returns when a surface has no pixels.
    for (Logo which : {LogoLeft, LogoRight, LogoMiddle}) {
        const Surface& logo = logos_[which];
        copySurface(dc, at[which].x, at[which].y, logo.width(), logo.height(), logo, headers_[which]);
    }
}
