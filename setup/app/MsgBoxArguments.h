// The argument list of the outside message-box program MsgBox.exe: box type,
// then title, message, first and second button, each a quoted text followed
// by its rectangle "(x,y,w,h)" in the box's own pixels.
#pragma once

#include <string>

struct BoxRect {
    int x, y, width, height;
};

struct MsgBoxRequest {
    int type;              // 1: one button, 2: two buttons
    std::string title;
    std::string message;
    BoxRect messageRect;
    std::string first;
    BoxRect firstRect;
    std::string second;
    BoxRect secondRect;
};

constexpr BoxRect kTitleRect{60, 12, 268, 18};

// A question with yes and no, and the notices of the installer.
MsgBoxRequest questionBox(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& no);
MsgBoxRequest noticeBox(const std::string& title, const std::string& message, const std::string& ok);
MsgBoxRequest outOfSpaceBox(const std::string& title, const std::string& message, const std::string& ok);

// The argument text after the program name. Texts are quoted so that each
// stays one argument whatever it holds, by the rules the C runtime splits
// command lines with.
std::string msgBoxArguments(const MsgBoxRequest& request);

std::string quoteArgument(const std::string& text);
