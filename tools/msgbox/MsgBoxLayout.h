// Where the box draws and hit-tests its elements, and what each way of
// answering returns as exit code.
#pragma once

#include "BoxRect.h"
#include "MsgBoxArgs.h"

constexpr int kBoxWidth = 384;
constexpr int kBoxHeight = 200;
// Elements are kept this far inside the box's edges, clear of its frame.
constexpr int kBoxMargin = 8;

constexpr int kAnswerFirst = 1;
constexpr int kAnswerSecond = 0;
// Arguments the box cannot be shown with count as the second answer ("no").
constexpr int kAnswerUnusable = 0;

struct MsgBoxLayout {
    BoxRect title;
    BoxRect message;
    BoxRect buttons[2];
    int buttonCount = 2;
};

// The elements' rectangles clipped to the box's inner area. An element
// wholly outside it gets an empty rectangle and is neither drawn nor hit.
MsgBoxLayout layoutMsgBox(const MsgBoxArgs& args);

// Index of the button under (x, y) in box pixels, or -1.
int buttonAt(const MsgBoxLayout& layout, int x, int y);

// The exit code of a button.
int answerOfButton(int index);

// Escape, N and closing the box: the second button, or the only one of a
// one-button box.
int dismissAnswer(BoxKind kind);
