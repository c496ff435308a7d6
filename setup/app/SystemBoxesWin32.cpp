#include "SystemBoxes.h"

#include "ProgramStrings.h"
#include "WinHandles.h"
#include "WindowsVersion.h"

#include <windows.h>

#include <cstdarg>
#include <string>

namespace {

HWND g_owner = nullptr;
constexpr size_t kTextUnits = 1024; // 1023 units and the terminator

// Fills "%S" (an ANSI string, converted with the system code page), "%d" (a
// signed integer) and "%%"; any other character is text. Not the C runtime's
// formatter: msvcrt's "%S" widens each byte as if it were Latin-1, which
// garbles the code page's upper half, and other runtimes read "%S" otherwise.
std::wstring fillFormat(const wchar_t* format, va_list args)
{
    std::wstring text;
    for (const wchar_t* p = format; *p != 0; ++p) {
        if (p[0] != L'%' || p[1] == 0) {
            text += *p;
            continue;
        }
        switch (*++p) {
        case L'S': {
            const char* ansi = va_arg(args, const char*);
            text += ansi != nullptr ? toWide(ansi) : L"(null)";
            break;
        }
        case L'd': text += std::to_wstring(va_arg(args, int)); break;
        case L'%': text += L'%'; break;
        default:
            text += L'%';
            text += *p;
            break;
        }
    }
    return text;
}

void showFormatted(UINT style, const wchar_t* format, va_list args)
{
    std::wstring text = fillFormat(format, args);
    if (text.size() > kTextUnits - 2)
        text.resize(kTextUnits - 2);
    text += L'\n';
    MessageBoxW(g_owner, text.c_str(), reinterpret_cast<const wchar_t*>(windowTitle().c_str()), style);
}

} // namespace

void setBoxOwner(void* window)
{
    g_owner = static_cast<HWND>(window);
}

void showError(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    showFormatted(MB_ICONERROR, format, args);
    va_end(args);
}

void showInfo(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    showFormatted(MB_ICONINFORMATION, format, args);
    va_end(args);
}

void showSystemError()
{
    DWORD error = GetLastError();
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    LocalMemory owned(text);
    if (n == 0 || text == nullptr)
        return;
    MessageBoxW(g_owner, text, L"Error", MB_ICONINFORMATION);
}
