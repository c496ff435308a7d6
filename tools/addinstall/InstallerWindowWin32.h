// The small window a demo installer shows while it works: a line of text
// over a bar that fills. Topmost, so that setup's full-screen window does
// not hide it; centred on the screen.
#pragma once

#include "WinHandles.h"

#include <windows.h>

#include <string>

class InstallerWindow {
public:
    enum class SessionEnd {
        Ended,  // WM_ENDSESSION said the session ends
        WentOn, // WM_ENDSESSION said it goes on (another program refused)
        NotYet, // neither within the time, or the window was dismissed
    };

    // The window is shown at once; valid() says whether it could be made.
    InstallerWindow(const wchar_t* title, const wchar_t* text);
    ~InstallerWindow();
    InstallerWindow(const InstallerWindow&) = delete;
    InstallerWindow& operator=(const InstallerWindow&) = delete;

    bool valid() const { return window_ != nullptr; }

    // Fills the bar over `milliseconds` while handling the window's
    // messages. Enter, Escape or closing the window end it early.
    void showProgress(DWORD milliseconds);

    void setText(const wchar_t* text);

    // Handles messages until the session's end is announced or
    // `milliseconds` have passed. The window agrees to the end.
    SessionEnd waitForSessionEnd(DWORD milliseconds);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    // Handles one message, waiting at most until the next tick; false once
    // the window is gone or dismissed.
    bool pump();

    HWND window_ = nullptr;
    std::wstring text_;
    GdiObject font_;
    GdiObject barBrush_;
    double filled_ = 0.0;
    bool dismissed_ = false;
    SessionEnd sessionEnd_ = SessionEnd::NotYet;
};
