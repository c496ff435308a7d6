/*
 * Builds the argument text for the message-box program. boxPlacement picks the type and the
 * rectangles for a layout, quoteArgument wraps each text in quotes, and msgBoxArguments joins
 * type, texts and rectangles with single blanks. Both the char and the char16_t forms are
 * instantiated at the end.
 */
#include "MsgBoxCommandLine.h"

namespace {

template <typename Char>
std::basic_string<Char> widen(const std::string& ascii)
{
    // Each byte becomes one unit; only digits, signs, commas and parentheses built here pass
    // through.
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

template <typename Char>
std::basic_string<Char> rectText(const BoxRect& r)
{
    return widen<Char>("(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
                       "," + std::to_string(r.height) + ")");
}

} // namespace

BoxPlacement boxPlacement(BoxLayout layout)
{
    constexpr BoxRect message{8, 70, 376, 32};
    constexpr BoxRect oneButton{140, 170, 110, 17};
    constexpr BoxRect none{0, 0, 0, 0};
    switch (layout) {
    case BoxLayout::Question: return {2, message, {74, 170, 110, 17}, {204, 170, 110, 17}};
    // Both button rectangles are the same small central place, and msgBoxArguments sends the first
    // text for both.
    case BoxLayout::Notice: return {1, message, {185, 170, 25, 17}, {185, 170, 25, 17}};
    case BoxLayout::OutOfSpace: return {1, {8, 70, 376, 64}, oneButton, none};
    case BoxLayout::Result: break;
    }
    return {1, message, oneButton, none};
}

template <typename Char>
std::basic_string<Char> quoteArgument(const std::basic_string<Char>& text)
{
    std::basic_string<Char> out(1, Char('"'));
    size_t backslashes = 0;
    for (Char c : text) {
        if (c == Char('\\')) {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows their meaning: before a quote
        // they double and the quote gets one more, so two backslashes then a quote become five
        // backslashes then the quote; elsewhere they stay as counted.
        out.append(c == Char('"') ? backslashes * 2 + 1 : backslashes, Char('\\'));
        backslashes = 0;
        out.push_back(c);
    }
    // Trailing backslashes double so that the closing quote is not read as escaped.
    out.append(backslashes * 2, Char('\\'));
    out.push_back(Char('"'));
    return out;
}

template <typename Char>
std::basic_string<Char> msgBoxArguments(BoxLayout layout, const BoxTexts<Char>& texts)
{
    const BoxPlacement place = boxPlacement(layout);
    const std::basic_string<Char> blank(1, Char(' '));
    // Only Question sends a real second text; the layouts other than Question and Notice send an
    // empty quoted string.
    const std::basic_string<Char>& second =
        layout == BoxLayout::Question ? texts.second
        : layout == BoxLayout::Notice ? texts.first
                                      : std::basic_string<Char>();
    return widen<Char>(std::to_string(place.type)) + blank + quoteArgument(texts.title) + blank +
           rectText<Char>(kBoxTitleRect) + blank + quoteArgument(texts.message) + blank +
           rectText<Char>(place.message) + blank + quoteArgument(texts.first) + blank +
           rectText<Char>(place.first) + blank + quoteArgument(second) + blank + rectText<Char>(place.second);
}

template std::string quoteArgument(const std::string&);
template std::u16string quoteArgument(const std::u16string&);
template std::string msgBoxArguments(BoxLayout, const BoxTexts<char>&);
template std::u16string msgBoxArguments(BoxLayout, const BoxTexts<char16_t>&);
