#include "SystemBoxes.h"

#include "ProgramStrings.h"
#include "WinHandles.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace {

HWND g_owner = nullptr;
constexpr size_t kTextUnits = 1024; // 1023 units and the terminator

void showFormatted(UINT style, const wchar_t* format, va_list args)
{
    wchar_t text[kTextUnits];
    // msvcrt's formatter: "%S" in a wide format is a narrow (ANSI) string.
    int n = _vsnwprintf(text, kTextUnits - 1, format, args);
    size_t length = n < 0 ? kTextUnits - 2 : static_cast<size_t>(n);
    if (length > kTextUnits - 2)
        length = kTextUnits - 2;
    text[length] = L'\n';
    text[length + 1] = 0;
    MessageBoxW(g_owner, text, reinterpret_cast<const wchar_t*>(windowTitle().c_str()), style);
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
