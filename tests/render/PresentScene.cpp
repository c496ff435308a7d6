// Presents a fixed scene through the presenter into a borderless window, for
// test_present.py to compare with its own composition of the same pictures.
//   present_scene <x> <y> <width> <height> <bx> <by> <bw> <bh>
// The window is (x, y, width, height); the back buffer lands at (bx, by) in
// it with the size (bw, bh). The current directory holds MainMedia\logo*.tga
// and scene\{back,overlay,small}.tga. Escape ends the program with 0; a
// picture that does not load ends it with 2 before the window opens.
#include "Presenter.h"

#include <windows.h>

#include <cstdlib>

namespace {

Surface g_back, g_overlay, g_small;

// The scene; test_present.py composes the same steps.
void drawScene(Display& d)
{
    d.setClip(nullptr);
    d.drawImage(g_back, 0, 0, 1.0f);
    const Rect clip{320, 260, 150, 100};
    d.setClip(&clip);
    d.drawImage(g_overlay, 300, 250, 0.75f);
    d.setClip(nullptr);
    d.drawImage(g_small, -30, 400, 0.5f);
    d.drawImagePart(g_overlay, 10, 10, Rect{20, 30, 50, 40}, 1.0f);
    d.drawImage(g_small, 100, 100, 0.0f); // draws nothing
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        if (display() != nullptr)
            display()->present();
        return 0;
    }
    case WM_TIMER:
        if (display() != nullptr)
            display()->present();
        return 0;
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
    if (argc != 9)
        return 1;
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = std::atoi(argv[i + 1]);
    if (!g_back.loadTga("scene\\back.tga") || !g_overlay.loadTga("scene\\overlay.tga") ||
        !g_small.loadTga("scene\\small.tga"))
        return 2;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"KfrPresentScene";
    if (!RegisterClassW(&wc))
        return 3;
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"KFR present scene", WS_POPUP, v[0], v[1], v[2], v[3],
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 3;

    Presenter& p = presenter();
    setDisplay(&p);
    if (!p.attach(window))
        return 4;
    p.setClip(nullptr);
    p.createBackBuffer(Rect{v[4], v[5], v[6], v[7]});
    drawScene(p);

    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetTimer(window, 1, 200, nullptr);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
