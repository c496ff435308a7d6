/*
 * Builds the command line for MsgBox.exe from a request: fixed rectangles per kind of box, and
 * every text quoted by the C runtime's splitting rules.
 */
#include "MsgBoxArguments.h"

MsgBoxRequest questionBox(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& no)
{
    return {2, title, message, {8, 70, 376, 32}, yes, {74, 170, 110, 17}, no, {204, 170, 110, 17}};
}

MsgBoxRequest noticeBox(const std::string& title, const std::string& message, const std::string& ok)
{
    // One button: the second slot repeats the first text and rectangle.
    return {1, title, message, {8, 70, 376, 32}, ok, {185, 170, 25, 17}, ok, {185, 170, 25, 17}};
}

MsgBoxRequest outOfSpaceBox(const std::string& title, const std::string& message, const std::string& ok)
{
    // The message area is twice as tall (64 instead of 32), and the second slot is empty with a
    // zero rectangle.
    return {1, title, message, {8, 70, 376, 64}, ok, {140, 170, 110, 17}, "", {0, 0, 0, 0}};
}

std::string quoteArgument(const std::string& text)
{
    // Backslashes are literal unless they precede a quote: double those, and
    // the ones before the closing quote, and escape embedded quotes.
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        // Backslashes are held back until the next character shows whether they precede a quote.
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // For a\"b: one pending backslash before a quote becomes three, giving "a\\\"b", which
            // splits back to a\"b.
            out.append(backslashes * 2 + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, '\\');
    out.push_back('"');
    return out;
}

static std::string rectText(const BoxRect& r)
{
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height) + ")";
}

std::string msgBoxArguments(const MsgBoxRequest& r)
{
    // For example: 2 "Title" (60,12,268,18) "Message" (8,70,376,32) "Yes" (74,170,110,17) "No"
    // (204,170,110,17).
    return std::to_string(r.type) + " " + quoteArgument(r.title) + " " + rectText(kTitleRect) + " " +
           quoteArgument(r.message) + " " + rectText(r.messageRect) + " " + quoteArgument(r.first) + " " +
           rectText(r.firstRect) + " " + quoteArgument(r.second) + " " + rectText(r.secondRect);
}
