// setup's system message boxes under Wine, read from the box itself: each
// box is opened on a thread of its own while the test finds it (dialog class
// "#32770" on that thread), reads its caption, text (control 0xFFFF), icon
// and owner, and closes it. "%S" takes an ANSI string in the system's code
// page: a formatter that reads it as a wide string, or widens its bytes one
// to one as the C runtime's own "%S" does, shows other characters.
#include "ProgramStrings.h"
#include "SystemBoxes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int kTextControl = 0xFFFF;
constexpr int kIconControl = 0x0440; // stc1

// What one box showed, as read from its window.
struct SeenBox {
    bool shown = false;
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    HWND owner = nullptr;
};

HWND dialogOfThread(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) != L"#32770" || !IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

// Runs `show` on a thread of its own and reads and closes the box it opens.
// The test's thread keeps taking messages meanwhile, since a box owned by one
// of its windows talks to it.
SeenBox showAndRead(const std::function<void()>& show)
{
    SeenBox box;
    std::atomic<DWORD> thread{0};
    std::atomic<bool> returned{false};
    std::thread shower([&] {
        thread = GetCurrentThreadId();
        show();
        returned = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!returned && std::chrono::steady_clock::now() < deadline) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        HWND dialog = thread != 0 ? dialogOfThread(thread) : nullptr;
        if (dialog != nullptr && !box.shown) {
            box.shown = true;
            box.caption = windowText(dialog);
            box.text = windowText(GetDlgItem(dialog, kTextControl));
            box.icon = reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, kIconControl, STM_GETICON, 0, 0));
            box.owner = GetWindow(dialog, GW_OWNER);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        }
        Sleep(10);
    }
    if (!returned) {
        ADD_FAILURE() << "the box did not close";
        shower.detach(); // the process ends with the test run
        return box;
    }
    shower.join();
    return box;
}

HICON systemIcon(const wchar_t* name)
{
    return LoadIconW(nullptr, name);
}

class SystemBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedTitle_ = windowTitle();
        windowTitle() = u"Ventralis Demo \u00A9 Setup";
        setBoxOwner(nullptr);
    }
    void TearDown() override
    {
        setBoxOwner(nullptr);
        windowTitle() = savedTitle_;
    }

    std::u16string savedTitle_;
};

std::wstring wide(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace

TEST_F(SystemBoxes, ErrorAndInfoFillTheFormatAndEndWithALineBreak)
{
    struct Case {
        const char* name;
        std::function<void()> show;
        std::wstring text;
        const wchar_t* icon;
    };
    // The ANSI strings are in code page 1252, the test prefix's.
    ASSERT_EQ(1252u, GetACP());
    const Case cases[] = {
        {"error with an ANSI string",
         [] { showError(L"Cannot open file %S", "D:\\Caf\xE9\\addinstf.bin"); },
         L"Cannot open file D:\\Caf\u00E9\\addinstf.bin\n", IDI_HAND},
        {"characters of the code page's own upper half",
         [] { showError(L"Cannot process package: %S", "\x80\x8A\x9C\x99.rar"); },
         L"Cannot process package: \u20AC\u0160\u0153\u2122.rar\n", IDI_HAND},
        {"error with a number and a string",
         [] { showError(L"Unpack error. Code: %d (File:%S). Installation will not proceed", -21, "data1.rar"); },
         L"Unpack error. Code: -21 (File:data1.rar). Installation will not proceed\n", IDI_HAND},
        {"error without arguments", [] { showError(L"Could not create window"); }, L"Could not create window\n",
         IDI_HAND},
        {"notice", [] { showInfo(L"%d%% of %S", 30, "M\xFCnchen"); }, L"30% of M\u00FCnchen\n", IDI_ASTERISK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SeenBox box = showAndRead(c.show);
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(c.text, box.text);
        EXPECT_EQ(wide(windowTitle()), box.caption);
        EXPECT_EQ(systemIcon(c.icon), box.icon);
        EXPECT_EQ(nullptr, box.owner);
    }
}

TEST_F(SystemBoxes, LongTextsAreCutTo1023UnitsEndingInTheLineBreak)
{
    // Filled text of n units: it shows in full up to 1022 units, with the
    // line break as unit 1023; beyond that, its first 1022 units.
    for (size_t length : {1022u, 1023u, 5000u}) {
        SCOPED_TRACE(length);
        const std::string filler(length - 2, 'x');
        const SeenBox box = showAndRead([&] { showError(L"<%S>", filler.c_str()); });
        ASSERT_TRUE(box.shown);
        std::wstring expected = L"<" + std::wstring(filler.begin(), filler.end()) + L">";
        expected.resize(std::min<size_t>(expected.size(), 1022));
        expected += L"\n";
        EXPECT_EQ(expected, box.text);
        EXPECT_LE(box.text.size(), 1023u);
    }
}

TEST_F(SystemBoxes, BoxesBelongToTheOwnerWindowOnceItIsSet)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KfrBoxOwner";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window);
    setBoxOwner(window);
    const SeenBox box = showAndRead([] { showInfo(L"owned"); });
    setBoxOwner(nullptr);
    DestroyWindow(window);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(window, box.owner);
}

TEST_F(SystemBoxes, SystemErrorShowsTheSystemsTextForTheLastError)
{
    wchar_t* expected = nullptr;
    ASSERT_NE(0u, FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, ERROR_FILE_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                 reinterpret_cast<wchar_t*>(&expected), 0, nullptr));
    const std::wstring systemText = expected;
    LocalFree(expected);

    const SeenBox box = showAndRead([] {
        SetLastError(ERROR_FILE_NOT_FOUND);
        showSystemError();
    });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(systemText, box.text);
    EXPECT_EQ(L"Error", box.caption) << "not the window title";
    EXPECT_EQ(systemIcon(IDI_ASTERISK), box.icon);

    // An error the system has no text for shows nothing.
    const SeenBox none = showAndRead([] {
        SetLastError(0x2000ABCD); // customer bit: no system text
        showSystemError();
    });
    EXPECT_FALSE(none.shown);
}
