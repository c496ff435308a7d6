// The Ventralis demo game: a full-screen engine window (class "ORB_KERNEL",
// title "KFR engine", the window the installer watches for) with a flight
// through a starfield. Escape or closing the window ends it with exit code 0.
#include "DllSearchWin32.h"
#include "WinHandles.h"
#include "SpaceScene.h"

#include <windows.h>

namespace {

constexpr wchar_t kEngineClass[] = L"ORB_KERNEL";
constexpr wchar_t kEngineTitle[] = L"KFR engine";
constexpr UINT_PTR kFrameTimer = 1;
// This gives about 60 frames a second. The scene is moved by the time that really passed, not by
// this value, so a late timer message does not slow the flight.
constexpr UINT kFrameMilliseconds = 16;

// The frame in memory: a top-down 32-bit DIB section the scene renders into
// and GDI writes the texts onto, copied to the window in one blit.
class Frame {
public:
    // Members are built in declaration order, and these initialisers rely on it. scene_ sizes the
    // bitmap and the fonts. pixels_ gets its nullptr default before makeBitmap writes it. dc_
    // exists before selection_ puts bitmap_ into it. Destruction runs in reverse, so selection_
    // takes the bitmap out of the DC before the bitmap and the DC are deleted.
    Frame(int width, int height)
        : scene_(width, height), dc_(CreateCompatibleDC(nullptr)), bitmap_(makeBitmap(scene_, pixels_)),
          selection_(dc_.get(), bitmap_.get()), titleFont_(makeFont(scene_.height() / 7, FW_HEAVY)),
          subtitleFont_(makeFont(scene_.height() / 21, FW_BOLD)), hintFont_(makeFont(16, FW_NORMAL))
    {
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool ready() const { return pixels_ != nullptr && dc_.get() != nullptr; }

    void advance(double seconds) { scene_.advance(seconds); }

    void draw(HDC target, ULONGLONG milliseconds)
    {
        if (!ready())
            return;
        GdiFlush(); // GDI must be done with the pixels before they are rewritten
        scene_.render(pixels_);
        drawTexts(milliseconds);
        // One blit from the memory DC covers the whole client area, so no part of the window is
        // left to be erased.
        BitBlt(target, 0, 0, scene_.width(), scene_.height(), dc_.get(), 0, 0, SRCCOPY);
    }

private:
    static HBITMAP makeBitmap(const SpaceScene& scene, uint32_t*& pixels)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = scene.width();
        // A negative height makes the DIB top-down, so memory row 0 is the top row, the same order
        // SpaceScene::render writes.
        info.bmiHeader.biHeight = -scene.height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // pixels_ stays null when creation fails, and ready() reports that.
        pixels = bitmap != nullptr ? static_cast<uint32_t*>(bits) : nullptr;
        return bitmap;
    }

    static HFONT makeFont(int height, int weight)
    {
        // A negative height asks for that character height in pixels, without internal leading; on
        // 1080 rows the title font is 1080/7 = 154 px high.
        return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Verdana");
    }

    void centredText(const wchar_t* text, const GdiObject& font, int centreY, int spacing, COLORREF colour,
                     COLORREF glow)
    {
        HDC dc = dc_.get();
        SelectedObject useFont(dc, font.get());
        SetTextCharacterExtra(dc, spacing);
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc, &metrics);
        // SetTextCharacterExtra adds space after every character, the last one included, so
        // centred text sits left by half the spacing; adding spacing/2 puts it back in the middle.
        const int x = scene_.width() / 2 + spacing / 2;
        // With TA_BASELINE, lowering the baseline by half of ascent minus descent puts the glyphs'
        // middle on centreY; for example, ascent 40 and descent 10 put the baseline 15 px below
        // centreY.
        const int y = centreY + (metrics.tmAscent - metrics.tmDescent) / 2;
        const int length = lstrlenW(text);
        SetTextColor(dc, glow);
        // The glow is the text drawn nine times in the glow colour, at offsets of -2, 0 and +2 px
        // in each direction; the text in its own colour is then drawn on top.
        for (int dx = -2; dx <= 2; dx += 2) {
            for (int dy = -2; dy <= 2; dy += 2)
                TextOutW(dc, x + dx, y + dy, text, length);
        }
        SetTextColor(dc, colour);
        TextOutW(dc, x, y, text, length);
    }

    void drawTexts(ULONGLONG milliseconds)
    {
        SetBkMode(dc_.get(), TRANSPARENT);
        const int height = scene_.height();
        // The title's glow pulses slowly.
        const int phase = static_cast<int>(milliseconds / 20 % 100);
        // phase steps through 0..99 once every 2 seconds, and pulse rises from 0 to 50 and falls
        // back. At 1300 ms phase is 65 and pulse is 35, which gives a glow of RGB(10, 95, 115).
        const int pulse = phase < 50 ? phase : 100 - phase;
        // Places are fractions of the screen height: the title at 30 %, the subtitle at 42 % and
        // the hint 40 px above the bottom. On 1080 rows the title is centred at y 324 with 27 px
        // of letter spacing.
        centredText(L"VENTRALIS", titleFont_, height * 30 / 100, height / 40, RGB(226, 248, 252),
                    RGB(10, 60 + pulse, 80 + pulse));
        centredText(L"D E M O", subtitleFont_, height * 42 / 100, height / 80, RGB(150, 220, 232), RGB(6, 34, 46));
        centredText(L"Press Esc to quit", hintFont_, height - 40, 1, RGB(120, 170, 182), RGB(4, 16, 24));
    }

    SpaceScene scene_;
    uint32_t* pixels_ = nullptr; // inside bitmap_, which owns them
    MemoryDc dc_;
    GdiObject bitmap_;
    SelectedObject selection_;
    GdiObject titleFont_;
    GdiObject subtitleFont_;
    GdiObject hintFont_;
};

// Lets the window procedure reach the frame that lives on main's stack. It is set before the
// window is created, so the first WM_PAINT can draw.
Frame* g_frame = nullptr;
// Time of the last advance; the gap from here to now is the step handed to the scene.
ULONGLONG g_lastTick = 0;

LRESULT CALLBACK engineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // The background is reported as erased because every paint covers the whole window, so an
        // erase would only add a flash.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // When there is no frame, EndPaint still validates the area, so WM_PAINT does not repeat.
        if (dc != nullptr && g_frame != nullptr)
            g_frame->draw(dc, GetTickCount64());
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kFrameTimer && g_frame != nullptr) {
            const ULONGLONG now = GetTickCount64();
            // Elapsed milliseconds become seconds, for example 16 ms becomes 0.016;
            // SpaceScene::advance clamps long gaps to 0.25 s.
            g_frame->advance(static_cast<double>(now - g_lastTick) / 1000.0);
            g_lastTick = now;
            // This only marks the window for repainting; the drawing happens in WM_PAINT, and
            // FALSE asks for no erase.
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Ends the message loop through WM_QUIT with exit code 0.
        KillTimer(window, kFrameTimer);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main()
{
    restrictDllSearchToSystem32();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = engineWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kEngineClass;
    if (!RegisterClassExW(&windowClass))
        return 1;

    // The window covers the primary screen, and the frame has the same size, so one blit fills it
    // exactly.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    Frame frame(width, height);
    if (!frame.ready())
        return 1;
    g_frame = &frame;
    g_lastTick = GetTickCount64();

    // WS_POPUP has no border or caption, so the client area is the whole screen.
    HWND window = CreateWindowExW(WS_EX_APPWINDOW, kEngineClass, kEngineTitle, WS_POPUP, 0, 0, width, height, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Taking the foreground and the focus lets the Escape key reach this window's WM_KEYDOWN.
    SetForegroundWindow(window);
    SetFocus(window);
    SetTimer(window, kFrameTimer, kFrameMilliseconds, nullptr);

    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and either one ends the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // frame is destroyed when main returns; the pointer is cleared first so no later message
    // reaches it.
    g_frame = nullptr;
    // WM_QUIT's wParam carries the 0 passed to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
