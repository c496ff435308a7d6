// The box's window: shown centred and topmost until the user answers.
#pragma once

#include "MsgBoxArgs.h"

// The answer (exit code) the user gave; kAnswerUnusable when no window could
// be shown.
int runMsgBox(const MsgBoxArgs& args);
