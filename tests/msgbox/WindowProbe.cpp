// Looks a top-level window up the way the installer does (FindWindow by
// class and title) and reports what the tests check about it.
//   window_probe <class, or "*" for any> <title> [text]
// Prints "class=<name> topmost=<0|1> foreground=<0|1> rect=<x>,<y>,<w>,<h>"
// and exits 0 when the window exists, else prints nothing and exits 1. With
// "text", prints instead the text of a system message box (its static
// control 0xFFFF) in UTF-8.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring toWide(const char* text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "text"))
        return 2;
    const std::string className = argv[1];
    const std::wstring wideClass = toWide(argv[1]);
    const std::wstring wideTitle = toWide(argv[2]);
    HWND window = FindWindowW(className == "*" ? nullptr : wideClass.c_str(), wideTitle.c_str());
    if (window == nullptr)
        return 1;
    if (argc == 4) {
        wchar_t text[4096] = {};
        GetDlgItemTextW(window, 0xFFFF, text, 4096);
        char utf8[16384] = {};
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
        std::fputs(utf8, stdout);
        return 0;
    }
    char foundClass[256] = {};
    GetClassNameA(window, foundClass, sizeof foundClass);
    RECT rect = {};
    GetWindowRect(window, &rect);
    const bool topmost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("class=%s topmost=%d foreground=%d rect=%ld,%ld,%ld,%ld\n", foundClass, topmost ? 1 : 0,
                GetForegroundWindow() == window ? 1 : 0, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
    return 0;
}
