/*
 * Builds MsgBox.exe's command line for each uninstaller box. Every text is quoted with the C
 * runtime's backslash rules and followed by a fixed rectangle.
 */
#include "BoxCommandLine.h"

std::u16string quoteBoxText(const std::u16string& text)
{
    std::u16string out = u"\"";
    size_t backslashes = 0;
    for (char16_t c : text) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled plus one, so a\"b becomes a\\\"b; backslashes
        // elsewhere stay as they are.
        out.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        out.push_back(c);
    }
    // Trailing backslashes are doubled so they do not escape the closing quote.
    out.append(backslashes * 2, u'\\');
    out.push_back(u'"');
    return out;
}

std::u16string boxCommandLine(UninstallBox box, const BoxTexts& texts)
{
    const bool question = box == UninstallBox::Confirmation;
    std::u16string line = u"MsgBox.exe ";
    line += question ? u"2 " : u"1 ";
    line += quoteBoxText(texts.title) + u" (60,12,268,18) ";
    line += quoteBoxText(texts.message) + u" (8,70,376,32) ";
    if (question) {
        line += quoteBoxText(texts.yes) + u" (74,170,110,17) ";
        line += quoteBoxText(texts.no) + u" (204,170,110,17)";
    } else {
        // One-button boxes centre the button and pass an empty second text with an empty rect.
        line += quoteBoxText(texts.yes) + u" (140,170,110,17) ";
        line += quoteBoxText(u"") + u" (0,0,0,0)";
    }
    return line;
}
