#include "MsgBoxArgs.h"

#include <cstdint>
#include <cstring>

namespace {

// The places of the elements in the box as the installer lays it out.
constexpr BoxRect kStandardTitle{60, 12, 268, 18};
constexpr BoxRect kStandardMessage{8, 70, 376, 32};
constexpr BoxRect kStandardFirstOfTwo{74, 170, 110, 17};
constexpr BoxRect kStandardSecondOfTwo{204, 170, 110, 17};
constexpr BoxRect kStandardOnlyButton{140, 170, 110, 17};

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
        if (*p++ != (i < 3 ? ',' : ')'))
            return false;
    }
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
        const std::size_t step = isLeadByte && isLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + step > maxBytes)
            break;
        end += step;
    }
    return std::string(text, end) + "...";
}

bool parseMsgBoxArgs(int argc, const char* const* argv, MsgBoxArgs& out, LeadByteTest isLeadByte)
{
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
    out.title = readText(argv[2], argv[3], kStandardTitle, isLeadByte);
    out.message = readText(argv[4], argv[5], kStandardMessage, isLeadByte);
    out.firstButton = readText(argv[6], argv[7], two ? kStandardFirstOfTwo : kStandardOnlyButton, isLeadByte);
    out.secondButton = readText(argv[8], argv[9], kStandardSecondOfTwo, isLeadByte);
    return true;
}
