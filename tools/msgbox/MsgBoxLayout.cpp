/*
 * Turns parsed arguments into the box's clipped element rectangles and maps the ways of answering
 * to exit codes. The buttonCount set by layoutMsgBox bounds the search in buttonAt, so a
 * one-button box never reports index 1.
 */
#include "MsgBoxLayout.h"

MsgBoxLayout layoutMsgBox(const MsgBoxArgs& args)
{
    // The inner area is 368 x 184 px and starts at (8, 8).
    const BoxRect inner{kBoxMargin, kBoxMargin, kBoxWidth - 2 * kBoxMargin, kBoxHeight - 2 * kBoxMargin};
    MsgBoxLayout layout;
    layout.title = clipRect(args.title.rect, inner);
    layout.message = clipRect(args.message.rect, inner);
    layout.buttons[0] = clipRect(args.firstButton.rect, inner);
    if (args.kind == BoxKind::TwoButtons) {
        layout.buttons[1] = clipRect(args.secondButton.rect, inner);
        layout.buttonCount = 2;
    } else {
        layout.buttons[1] = {};
        layout.buttonCount = 1;
    }
    return layout;
}

int buttonAt(const MsgBoxLayout& layout, int x, int y)
{
    // Buttons are tried in order, so where two overlap, the first one wins.
    for (int i = 0; i < layout.buttonCount; ++i) {
        if (layout.buttons[i].contains(x, y))
            return i;
    }
    return -1;
}

int answerOfButton(int index)
{
    // Every index other than 0 gives the second answer.
    return index == 0 ? kAnswerFirst : kAnswerSecond;
}

int dismissAnswer(BoxKind kind)
{
    return kind == BoxKind::TwoButtons ? kAnswerSecond : kAnswerFirst;
}
