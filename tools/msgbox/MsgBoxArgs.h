// The message box's command line: box type, then text and rectangle of the
// title, the message, the first and the second button.
#pragma once

#include "BoxRect.h"

#include <cstddef>
#include <string>

enum class BoxKind { OneButton, TwoButtons };

struct BoxText {
    std::string text; // ANSI, system code page
    BoxRect rect;
};

struct MsgBoxArgs {
    BoxKind kind = BoxKind::TwoButtons;
    BoxText title;
    BoxText message;
    BoxText firstButton;
    BoxText secondButton;
};

// Longer texts are cut to this many bytes and end in "...".
constexpr std::size_t kMaxTextBytes = 1024;

// True for a byte that starts a two-byte character in the text's code page.
using LeadByteTest = bool (*)(unsigned char);

// Fills `out` from argv[1..9]; arguments after the ninth are ignored. False
// (nothing usable) when fewer than nine arguments are given or the box type is
// neither "1" nor "2". A malformed rectangle is replaced by the standard place
// of its element. `isLeadByte` (may be null) keeps cuts off the middle of a
// two-byte character.
bool parseMsgBoxArgs(int argc, const char* const* argv, MsgBoxArgs& out,
                     LeadByteTest isLeadByte = nullptr);

// "(x,y,width,height)": four decimal int32 numbers, blanks allowed around the
// numbers and the parentheses, width and height not negative.
bool parseBoxRect(const char* text, BoxRect& out);

// `text` itself when it has at most `maxBytes` bytes, else its longest prefix
// of whole characters within `maxBytes`, followed by "...".
std::string cutText(const char* text, std::size_t maxBytes, LeadByteTest isLeadByte);
