/*
 * Parses the message box's command line into texts and rectangles. The box type chooses which
 * standard layout stands in for a malformed rectangle. Each text is cut to kMaxTextBytes without
 * splitting a two-byte character. readText joins cutText and parseBoxRect for one element, and
 * parseNumber and the blank helpers serve parseBoxRect.
 */
#include "MsgBoxArgs.h"

#include "MsgBoxCommandLine.h"

#include <cstdint>
#include <cstring>

namespace {


bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char* skipBlanks(const char* p)
{
    while (isBlank(*p))
        ++p;
    return p;
}

bool parseNumber(const char*& p, int& out)
{
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return false;
    // The limit is one higher for negatives, because INT32_MIN has no positive counterpart, so
    // 2147483648 is accepted only after a minus. The check after each digit stops the value before
    // it can outgrow int64.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > limit)
            return false;
        ++p;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

BoxText readText(const char* text, const char* rect, const BoxRect& standard,
                 LeadByteTest isLeadByte)
{
    BoxText result;
    result.text = cutText(text, kMaxTextBytes, isLeadByte);
    if (!parseBoxRect(rect, result.rect))
        result.rect = standard;
    return result;
}

} // namespace

bool parseBoxRect(const char* text, BoxRect& out)
{
    if (text == nullptr)
        return false;
    const char* p = skipBlanks(text);
    if (*p++ != '(')
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        p = skipBlanks(p);
        if (!parseNumber(p, values[i]))
            return false;
        p = skipBlanks(p);
        // A comma must follow each of the first three numbers and a closing parenthesis the
        // fourth; for example " ( 10, -5,20 ,30 ) " gives {10, -5, 20, 30}.
        if (*p++ != (i < 3 ? ',' : ')'))
            return false;
    }
    // Anything but blanks after ')' rejects the whole rectangle; x and y may be negative, but
    // width and height may not.
    if (*skipBlanks(p) != '\0' || values[2] < 0 || values[3] < 0)
        return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

std::string cutText(const char* text, std::size_t maxBytes, LeadByteTest isLeadByte)
{
    const std::size_t length = std::strlen(text);
    if (length <= maxBytes)
        return std::string(text, length);
    std::size_t end = 0;
    while (end < maxBytes) {
        // Without a test every byte counts as one character; a lead byte takes its trail byte
        // along with it.
        const std::size_t step = isLeadByte && isLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        // A two-byte character that would cross the limit is left out; with maxBytes 5 and a lead
        // byte at index 4, the cut is at 4. The "..." added afterwards makes the result up to
        // three bytes longer than maxBytes.
        if (end + step > maxBytes)
            break;
        end += step;
    }
    return std::string(text, end) + "...";
}

bool parseMsgBoxArgs(int argc, const char* const* argv, MsgBoxArgs& out, LeadByteTest isLeadByte)
{
    // argv[0] is the program itself, so nine arguments need argc of at least 10.
    if (argc < 10 || argv == nullptr)
        return false;
    for (int i = 1; i <= 9; ++i) {
        if (argv[i] == nullptr)
            return false;
    }
    if (std::strcmp(argv[1], "1") == 0)
        out.kind = BoxKind::OneButton;
    else if (std::strcmp(argv[1], "2") == 0)
        out.kind = BoxKind::TwoButtons;
    else
        return false;
    const bool two = out.kind == BoxKind::TwoButtons;
    // A malformed rectangle takes the element's place in the callers' usual
    // layouts: the question's, or the one-button result notice's.
    const BoxPlacement standard = boxPlacement(two ? BoxLayout::Question : BoxLayout::Result);
    const BoxPlacement question = boxPlacement(BoxLayout::Question);
    out.title = readText(argv[2], argv[3], kBoxTitleRect, isLeadByte);
    out.message = readText(argv[4], argv[5], standard.message, isLeadByte);
    out.firstButton = readText(argv[6], argv[7], standard.first, isLeadByte);
    // The second button always falls back to the question layout's place; in a one-button box it
    // is still parsed, but layoutMsgBox leaves it out.
    out.secondButton = readText(argv[8], argv[9], question.second, isLeadByte);
    return true;
}
