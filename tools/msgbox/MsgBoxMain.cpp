// MsgBox.exe: the skinned message box that the installer and the uninstaller
// start and wait for.
//
//   MsgBox.exe <type> <title> <title rect> <message> <message rect>
//              <first button> <its rect> <second button> <its rect>
//
// <type> is "1" (one button) or "2" (two buttons); a rect is "(x,y,w,h)" in
// the box's pixels. Texts are ANSI in the system code page.
//
// Exit code (the answer):
//   1  first button: clicked (pressed and released on it), Enter or Y.
//   0  second button: clicked, Escape or N, or the box closed (Alt+F4).
//   A one-button box has only answer 1: Escape, N and closing it count as its
//   button, as they would for a notice's OK.
//
// Arguments it cannot work with:
//   - fewer than nine arguments, or a type other than "1" or "2": exit 0 at
//     once, nothing shown (a question nobody saw is answered "no");
//     arguments after the ninth are ignored;
//   - a malformed rect (not four int32 numbers in "(x,y,w,h)", or a negative
//     width or height): the element takes its standard place;
//   - a rect reaching past the box: clipped to the box's inner area; an
//     element left with nothing is not drawn, and a button that is not drawn
//     cannot be clicked (the keys still answer);
//   - a text longer than 1024 bytes: cut there, on a whole character, and
//     ended with "...".
//   If the window cannot be created the exit code is 0 as well.
#include "DllSearchWin32.h"
#include "MsgBoxArgs.h"
#include "MsgBoxLayout.h"
#include "MsgBoxWindowWin32.h"

#include <windows.h>

namespace {

bool isAnsiLeadByte(unsigned char byte)
{
    return IsDBCSLeadByte(byte) != FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    restrictDllSearchToSystem32();
    MsgBoxArgs args;
    if (!parseMsgBoxArgs(argc, argv, args, isAnsiLeadByte))
        return kAnswerUnusable;
    return runMsgBox(args);
}
