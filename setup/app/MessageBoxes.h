// Skinned questions and notices through the outside program MsgBox.exe,
// started from the current directory; its exit code is the answer (1 the
// first button, 0 the second). When it cannot be started, nothing is shown
// and every question counts as no.
#pragma once

#include <string>

// The folder askYesNo makes current before it starts the program: the
// setup folder, where MsgBox.exe is.
void setMessageBoxFolder(const std::string& folder);

// Makes the setup folder the current directory first; any exit code other
// than 0 counts as yes.
bool askYesNo(const std::string& text);
// Questions that take only exit code 1 as yes (cancel, additional installer).
bool askStrictly(const std::string& text);
void showNotice(const std::string& text);
void showOutOfSpaceNotice(const std::string& text);
