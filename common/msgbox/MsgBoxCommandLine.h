// The argument list both programs start the skinned message-box program
// MsgBox.exe with: the box type, then title, message, first and second
// button, each a quoted text followed by its rectangle "(x,y,w,h)" in the
// box's own pixels. MsgBox.exe's parser (tools/msgbox) reads it back.
// Setup passes ANSI text, the uninstaller UTF-16; the rules are the same.
#pragma once

#include "BoxRect.h"

#include <string>

enum class BoxLayout {
    Question,   // two buttons: yes and no
    Notice,     // setup's notice: OK twice, in a small central place
    OutOfSpace, // setup's out-of-space notice: a taller message, one button
    Result,     // the uninstaller's failure and success notices
};

// Where each element sits and what the type argument says.
struct BoxPlacement {
    int type; // 1: one button, 2: two buttons
    BoxRect message;
    BoxRect first;
    BoxRect second;
};

constexpr BoxRect kBoxTitleRect{60, 12, 268, 18};

BoxPlacement boxPlacement(BoxLayout layout);

template <typename Char>
struct BoxTexts {
    std::basic_string<Char> title;
    std::basic_string<Char> message;
    std::basic_string<Char> first;
    std::basic_string<Char> second; // not shown by the one-button layouts
};

// The argument text after the program name. A one-button layout's second
// button is empty, except the notice's, which repeats the first.
template <typename Char>
std::basic_string<Char> msgBoxArguments(BoxLayout layout, const BoxTexts<Char>& texts);

// A text as one argument, by the rules the C runtime splits command lines
// with: in double quotes, with embedded quotes and the backslashes before
// them (or before the closing quote) escaped. Other backslashes stay single.
template <typename Char>
std::basic_string<Char> quoteArgument(const std::basic_string<Char>& text);
