// Renders the characters of a system font through GDI: a memory context with
// a 32-bit top-down DIB section, white opaque text on black.
#include "FontRasterizer.h"

#include "WinHandles.h"

#include <windows.h>

#include <cstring>

namespace {

// A memory DC compatible with the screen. The screen DC is only needed to create it, and the
// caller owns the returned DC.
HDC screenCompatibleDc()
{
    WindowDc screen(nullptr, GetDC(nullptr));
    return CreateCompatibleDC(screen.get());
}

} // namespace

bool rasterizeFont(const char* faceName, int32_t pointSize, bool bold, int32_t charset, FontRaster& raster)
{
    constexpr int size = FontRaster::kSize;
    MemoryDc memory(screenCompatibleDc());
    if (!memory.valid())
        return false;
    HDC dc = memory.get();

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiObject bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap.valid() || bits == nullptr)
        return false;
    SetMapMode(dc, MM_TEXT);

    // A negative height asks for character height in pixels: points × dots per inch / 72. Example:
    // 10 pt at 96 DPI gives -13.
    const int height = -MulDiv(pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
    GdiObject font(CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_DONTCARE, FALSE, FALSE, FALSE,
                               static_cast<DWORD>(charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               ANTIALIASED_QUALITY, VARIABLE_PITCH, faceName));
    if (!font.valid())
        return false;

    // Declared after bitmap and font, so these are destroyed before the objects they select.
    SelectedObject selectBitmap(dc, bitmap.get());
    SelectedObject selectFont(dc, font.get());
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    // OPAQUE fills each character's cell black, which gives the white-on-black pixels that
    // FontRaster describes.
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_LEFT | TA_TOP);

    std::array<Extent, Font::kCharCount> extents{};
    for (int i = 0; i < Font::kCharCount; ++i) {
        const char c = static_cast<char>(Font::kFirstChar + i);
        SIZE extent = {};
        // Measures each character's advance width and height in this font, one byte at a time.
        GetTextExtentPoint32A(dc, &c, 1, &extent);
        extents[i] = Extent{extent.cx, extent.cy};
    }
    raster.cells = placeCharacters(extents);
    for (int i = 0; i < Font::kCharCount; ++i) {
        const Glyph& cell = raster.cells[i];
        if (cell.height > 0) {
            const char c = static_cast<char>(Font::kFirstChar + i);
            // Characters placed without room (height 0) are skipped.
            TextOutA(dc, cell.x, cell.y, &c, 1);
        }
    }
    // Completes pending GDI drawing before the DIB bits are read directly.
    GdiFlush();
    // The line height is taken from the last character, 255.
    raster.lineHeight = extents[Font::kCharCount - 1].height;
    raster.pixels.resize(static_cast<size_t>(size) * size);
    // Copies the top-down 32-bit pixels as they are, with row 0 at the top.
    std::memcpy(raster.pixels.data(), bits, raster.pixels.size() * sizeof(uint32_t));
    return true;
}
