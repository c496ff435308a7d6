/*
 * Shows a small always-on-top window with a text and a progress bar. It runs its own message loop
 * while the bar fills or while it waits for the session to end. The constructor passes this object
 * as the creation parameter, and windowProc stores it in the window's user data and routes
 * messages to handle, which sets dismissed_ and sessionEnd_. pump dispatches one message and stops
 * the loops once the window is gone or dismissed. Without a window, every method returns at once.
 */
#include "InstallerWindowWin32.h"

#include <algorithm>

namespace {

constexpr wchar_t kClassName[] = L"KfrDemoInstaller";
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 120;
constexpr int kMargin = 16;
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMilliseconds = 30;
constexpr COLORREF kBarColour = RGB(42, 140, 158);

} // namespace

InstallerWindow::InstallerWindow(const wchar_t* title, const wchar_t* text)
    : text_(text), font_(CreateFontW(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     DEFAULT_PITCH | FF_SWISS, L"Verdana")),
      barBrush_(CreateSolidBrush(kBarColour))
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    // A class that already exists is reused; any other failure leaves window_ null.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return;

    const DWORD style = WS_CAPTION | WS_SYSMENU;
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    // Enlarges the frame so that the client area, not the whole window, is 400 by 120.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOPMOST);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    // The return value is not needed: windowProc sets window_ on WM_NCCREATE and clears it on
    // WM_NCDESTROY, so window_ is non-null only if the window exists.
    CreateWindowExW(WS_EX_TOPMOST | WS_EX_APPWINDOW, kClassName, title, style, x, y, width, height, nullptr,
                    nullptr, instance, this);
    if (window_ == nullptr)
        return;
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    SetFocus(window_);
}

InstallerWindow::~InstallerWindow()
{
    // window_ is cleared on WM_NCDESTROY, so a window already destroyed is not destroyed twice.
    if (window_ != nullptr)
        DestroyWindow(window_);
}

void InstallerWindow::showProgress(DWORD milliseconds)
{
    if (window_ == nullptr)
        return;
    const ULONGLONG start = GetTickCount64();
    // WM_TIMER arrives every 30 ms, so the blocking GetMessageW in pump returns often enough to
    // recompute the fill.
    SetTimer(window_, kTickTimer, kTickMilliseconds, nullptr);
    for (;;) {
        const ULONGLONG elapsed = GetTickCount64() - start;
        // For example, 450 ms of 1000 gives 0.45; a duration of zero fills the bar at once.
        const double filled = milliseconds == 0 ? 1.0 : std::min(1.0, static_cast<double>(elapsed) / milliseconds);
        if (filled != filled_) {
            filled_ = filled;
            InvalidateRect(window_, nullptr, FALSE);
            UpdateWindow(window_);
        }
        // Stops when the time is up, on Enter, Escape or close, on WM_QUIT, or when the window is
        // destroyed.
        if (elapsed >= milliseconds || !pump())
            break;
    }
    if (window_ != nullptr)
        KillTimer(window_, kTickTimer);
}

void InstallerWindow::setText(const wchar_t* text)
{
    text_ = text;
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
}

InstallerWindow::SessionEnd InstallerWindow::waitForSessionEnd(DWORD milliseconds)
{
    if (window_ == nullptr)
        return SessionEnd::NotYet;
    // Reset because showProgress leaves dismissed_ set after a key or close. Without this,
    // dismissing the bar would also end this wait.
    dismissed_ = false;
    const ULONGLONG start = GetTickCount64();
    SetTimer(window_, kTickTimer, kTickMilliseconds, nullptr);
    // Ends at WM_ENDSESSION, at the time limit, or when pump stops. NotYet comes back on time-out
    // or dismissal.
    while (sessionEnd_ == SessionEnd::NotYet && GetTickCount64() - start < milliseconds && pump()) {
    }
    if (window_ != nullptr)
        KillTimer(window_, kTickTimer);
    return sessionEnd_;
}

bool InstallerWindow::pump()
{
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
        // WM_QUIT was taken off the queue; posting it again lets the next loop stop too. An error
        // (-1) just stops.
        if (got == 0)
            PostQuitMessage(static_cast<int>(message.wParam)); // for whoever loops next
        return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return window_ != nullptr && !dismissed_;
}

LRESULT CALLBACK InstallerWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages before WM_NCCREATE find no user data and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<InstallerWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<InstallerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed by its owner or by the end of the session: forget it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT InstallerWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT:
        paint();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            dismissed_ = true;
        return 0;
    case WM_CLOSE:
        dismissed_ = true; // the owner destroys the window when it is done with it
        return 0;
    case WM_QUERYENDSESSION:
        // Agrees to let the session end.
        return TRUE;
    case WM_ENDSESSION:
        // A TRUE wParam means the session really ends; FALSE means the end was called off and the
        // session goes on.
        sessionEnd_ = wParam ? SessionEnd::Ended : SessionEnd::WentOn;
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void InstallerWindow::paint()
{
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(window_, &paintInfo);
    if (dc == nullptr)
        return;
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));

    {
        // Falls back to DEFAULT_GUI_FONT when CreateFontW failed. The braces limit the selection
        // to the text drawing.
        SelectedObject font(dc, font_.valid() ? font_.get() : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // The text sits 16 pixels in from the sides and top, and stops 48 pixels above the bottom,
        // clear of the bar.
        RECT textArea = {kMargin, kMargin, client.right - kMargin, client.bottom - 48};
        DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &textArea, DT_WORDBREAK | DT_NOPREFIX);
    }

    RECT bar = {kMargin, client.bottom - 40, client.right - kMargin, client.bottom - 20};
    FrameRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    RECT inside = {bar.left + 2, bar.top + 2, bar.right - 2, bar.bottom - 2};
    // The bar runs from 16 to 384 in the 400-pixel client, so its inside is 364 wide, and 0.45
    // fills 163 pixels after truncation.
    inside.right = inside.left + static_cast<LONG>((inside.right - inside.left) * filled_);
    if (inside.right > inside.left)
        FillRect(dc, &inside,
                 barBrush_.valid() ? static_cast<HBRUSH>(barBrush_.get()) : GetSysColorBrush(COLOR_HIGHLIGHT));
    EndPaint(window_, &paintInfo);
}
