// The command lines of the uninstaller's three boxes, shown by MsgBox.exe:
// box type, then title, message, first and second button, each a quoted text
// followed by its rectangle in the box's own pixels.
#pragma once

#include <string>

enum class UninstallBox {
    Confirmation, // two buttons: yes and no
    Failure,      // one button
    Success,      // one button
};

struct BoxTexts {
    std::u16string title;
    std::u16string message;
    std::u16string yes;
    std::u16string no;
};

// "MsgBox.exe" followed by the box's arguments.
std::u16string boxCommandLine(UninstallBox box, const BoxTexts& texts);

// A text as one argument, by the rules the C runtime splits command lines
// with: in double quotes, with quotes and the backslashes before them escaped.
// A text without either comes out as itself in quotes.
std::u16string quoteBoxText(const std::u16string& text);
