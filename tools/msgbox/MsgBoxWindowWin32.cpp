/*
 * Shows the box as a topmost popup and turns mouse and key input into its exit code. The
 * constructor converts the ANSI texts to UTF-16 and computes the layout once. run() registers the
 * class, creates the window with the object as creation parameter, and pumps messages until
 * WM_QUIT. windowProc finds the object through GWLP_USERDATA; handle() keeps the hover and press
 * state and repaints through an off-screen bitmap. finish() records the answer once and destroys
 * the window, and WM_DESTROY ends the loop. answer_ starts as the dismiss answer, so a window
 * destroyed without a choice returns that.
 */
#include "MsgBoxWindowWin32.h"

#include "WinHandles.h"
#include "MsgBoxLayout.h"
#include "MsgBoxPainterWin32.h"

#include <windowsx.h>

#include <algorithm>

namespace {

constexpr wchar_t kClassName[] = L"KfrMsgBox";

// Two calls: the first gets the UTF-16 length, the second fills the string. A conversion failure
// gives an empty text rather than an error.
std::wstring ansiToWide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], length);
    return wide;
}

class MsgBoxWindow {
public:
    explicit MsgBoxWindow(const MsgBoxArgs& args)
        : kind_(args.kind), layout_(layoutMsgBox(args)), answer_(dismissAnswer(args.kind))
    {
        texts_.title = ansiToWide(args.title.text);
        texts_.message = ansiToWide(args.message.text);
        texts_.buttons[0] = ansiToWide(args.firstButton.text);
        texts_.buttons[1] = ansiToWide(args.secondButton.text);
    }
    MsgBoxWindow(const MsgBoxWindow&) = delete;
    MsgBoxWindow& operator=(const MsgBoxWindow&) = delete;

    int run();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void setHot(int button);
    void onKey(WPARAM key, LPARAM flags);
    void finish(int answer);
    ButtonLook lookOf(int button) const;

    BoxKind kind_;
    MsgBoxLayout layout_;
    MsgBoxTexts texts_;
    MsgBoxPainter painter_;
    HWND window_ = nullptr;
    // Index of the button under the pointer, -1 for none; it drives the hover look and the hand
    // cursor.
    int hot_ = -1;
    // Button that took the left press, -1 for none; while it is set the mouse is captured.
    int pressed_ = -1;
    // TrackMouseEvent asks for one WM_MOUSELEAVE only, so it is asked again on the first move
    // after each leave.
    bool trackingLeave_ = false;
    // Stops a second answer, e.g. a key or WM_CLOSE arriving while the window is being destroyed,
    // from overwriting the first.
    bool finished_ = false;
    int answer_;
};

int MsgBoxWindow::run()
{
    // A failed class registration or window creation ends with kAnswerUnusable, before any message
    // loop runs.
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass))
        return kAnswerUnusable;

    // Centred on the primary screen; the clamp keeps the top-left corner visible on a screen
    // smaller than the box.
    const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - kBoxWidth) / 2);
    const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - kBoxHeight) / 2);
    // Topmost: the installer's full-screen window must not cover the box.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_APPWINDOW, kClassName, texts_.title.c_str(), WS_POPUP, x, y,
                              kBoxWidth, kBoxHeight, nullptr, nullptr, instance, this);
    if (window_ == nullptr)
        return kAnswerUnusable;
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    // Foreground and focus so that Enter, Escape, Y and N reach this window at once.
    SetForegroundWindow(window_);
    SetFocus(window_);

    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return answer_;
}

LRESULT CALLBACK MsgBoxWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE is where lpCreateParams first arrives; window_ is set here because
    // CreateWindowExW has not yet returned. Messages before it find no object and go to
    // DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MsgBoxWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MsgBoxWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT MsgBoxWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT:
        paint();
        return 0;
    case WM_MOUSEMOVE:
        if (!trackingLeave_) {
            // Requested on the first move and again after each leave, so the hover look is cleared
            // when the pointer leaves the box.
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window_, 0};
            trackingLeave_ = TrackMouseEvent(&track) != FALSE;
        }
        setHot(buttonAt(layout_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        setHot(-1);
        return 0;
    // A press outside every button stores -1 and captures nothing; on a button the capture makes
    // the release arrive here even off the window.
    case WM_LBUTTONDOWN:
        pressed_ = buttonAt(layout_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (pressed_ >= 0) {
            SetCapture(window_);
            InvalidateRect(window_, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (pressed_ >= 0) {
            // A button answers when the press and the release are both on it.
            const int pressed = pressed_;
            pressed_ = -1;
            ReleaseCapture();
            if (buttonAt(layout_, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) == pressed)
                finish(answerOfButton(pressed));
            else
                InvalidateRect(window_, nullptr, FALSE);
        }
        return 0;
    // Capture taken away by anything else cancels the press without answering.
    case WM_CAPTURECHANGED:
        if (pressed_ >= 0) {
            pressed_ = -1;
            InvalidateRect(window_, nullptr, FALSE);
        }
        return 0;
    case WM_SETCURSOR:
        // Over a hot button in the client area the cursor is a hand; everywhere else default
        // handling shows the class's arrow.
        if (LOWORD(lParam) == HTCLIENT && hot_ >= 0) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
        onKey(wParam, lParam);
        return 0;
    case WM_CLOSE:
        // Alt+F4 arrives here as WM_CLOSE; instead of DefWindowProcW's plain destroy it ends with
        // the dismiss answer.
        finish(dismissAnswer(kind_));
        return 0;
    case WM_DESTROY:
        // The quit code equals answer_, which finish() set before DestroyWindow led here.
        PostQuitMessage(answer_);
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Only the first key-down of a press counts. Y and N are virtual-key codes, so Shift and Caps Lock
// do not matter. Other keys are ignored.
void MsgBoxWindow::onKey(WPARAM key, LPARAM flags)
{
    // A key already held when the box appeared (the repeat flag is set) must
    // not answer a question the user has not seen yet.
    if (flags & (1L << 30))
        return;
    switch (key) {
    case VK_RETURN:
    case 'Y':
        finish(kAnswerFirst);
        break;
    case VK_ESCAPE:
    case 'N':
        finish(dismissAnswer(kind_));
        break;
    }
}

// answer_ must be set before DestroyWindow, because WM_DESTROY posts it as the quit code during
// that call.
void MsgBoxWindow::finish(int answer)
{
    if (finished_)
        return;
    finished_ = true;
    answer_ = answer;
    DestroyWindow(window_);
}

void MsgBoxWindow::setHot(int button)
{
    if (button == hot_)
        return;
    hot_ = button;
    InvalidateRect(window_, nullptr, FALSE);
}

// A press still over its button looks pressed, and the same press dragged off looks hot. Hovering
// with no press looks hot, and hovering one button while another is pressed looks normal.
ButtonLook MsgBoxWindow::lookOf(int button) const
{
    if (pressed_ == button)
        return hot_ == button ? ButtonLook::Pressed : ButtonLook::Hot;
    return hot_ == button && pressed_ < 0 ? ButtonLook::Hot : ButtonLook::Normal;
}

// The whole box is redrawn into a memory bitmap on every WM_PAINT, whatever the invalid region,
// then copied in one go. If the memory DC or bitmap cannot be made nothing is drawn, but EndPaint
// still ends the paint.
void MsgBoxWindow::paint()
{
    PAINTSTRUCT paintInfo;
    HDC windowDc = BeginPaint(window_, &paintInfo);
    if (windowDc == nullptr)
        return;
    // Drawn off screen and copied in one go, so the box never flickers.
    MemoryDc frameDc(CreateCompatibleDC(windowDc));
    GdiObject frame(CreateCompatibleBitmap(windowDc, kBoxWidth, kBoxHeight));
    if (frameDc.get() != nullptr && frame.get() != nullptr) {
        SelectedObject useFrame(frameDc.get(), frame.get());
        const ButtonLook looks[2] = {lookOf(0), lookOf(1)};
        painter_.paint(frameDc.get(), layout_, texts_, looks);
        BitBlt(windowDc, 0, 0, kBoxWidth, kBoxHeight, frameDc.get(), 0, 0, SRCCOPY);
    }
    EndPaint(window_, &paintInfo);
}

} // namespace

// The window object lives on this stack frame for the whole message loop, which ends only after
// the window is destroyed.
int runMsgBox(const MsgBoxArgs& args)
{
    MsgBoxWindow window(args);
    return window.run();
}
