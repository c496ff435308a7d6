// A borderless window that fills itself with one colour; Escape ends it.
//   screen_proof <x> <y> <width> <height> <rrggbb>
#include <windows.h>

#include <cstdlib>

namespace {

// Written once by main before the window exists and read on every WM_PAINT.
COLORREF g_colour = RGB(0, 0, 0);

// Each paint fills the whole client area, not only the invalid part, with a brush made and deleted
// within the same message. Escape destroys the window, and WM_DESTROY then posts the quit that
// ends main's loop.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(g_colour);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return 1;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // atoi yields 0 for text that is not a number, so bad arguments give a zero-sized window or
    // one placed at the origin.
    int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    // Hex rrggbb is split into its channels, for example "ff8000" gives red 0xFF, green 0x80 and
    // blue 0x00. RGB then packs them in the order COLORREF expects.
    unsigned long rgb = std::strtoul(argv[5], nullptr, 16);
    g_colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"KfrScreenProof";
    if (!RegisterClassW(&wc))
        return 2;
    // WS_POPUP gives a window with no border or caption, so the client area covers the whole
    // requested rectangle.
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"KFR screen proof", WS_POPUP | WS_VISIBLE,
                                  x, y, width, height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 3;
    SetForegroundWindow(window);

    MSG message;
    // GetMessage returns 0 on WM_QUIT and -1 on error, and the > 0 test stops the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // After WM_QUIT this is the code given to PostQuitMessage, which is 0.
    return static_cast<int>(message.wParam);
}
