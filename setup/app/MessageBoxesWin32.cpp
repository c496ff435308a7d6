#include "MessageBoxes.h"

#include "Application.h"
#include "MsgBoxArguments.h"
#include "ProgramRunner.h"

#include <windows.h>

namespace {

const char kProgram[] = "MsgBox.exe";

// The exit code, or -1 when the program could not be started.
long long runBox(const MsgBoxRequest& request)
{
    unsigned long code = 0;
    if (!runProgramForExitCode(kProgram, msgBoxArguments(request), code))
        return -1;
    return code;
}

// Each ANSI lookup reuses one buffer: copy every text before the next.
std::string textOf(const char* key)
{
    return strings().text(key);
}

MsgBoxRequest question(const std::string& text)
{
    std::string title = textOf("STR_APP_TITLE");
    std::string yes = textOf("STR_YES");
    std::string no = textOf("STR_NO");
    return questionBox(title, text, yes, no);
}

} // namespace

bool askYesNo(const std::string& text)
{
    SetCurrentDirectoryA(app().setupFolder.c_str());
    long long code = runBox(question(text));
    return code > 0;
}

bool askStrictly(const std::string& text)
{
    return runBox(question(text)) == 1;
}

void showNotice(const std::string& text)
{
    std::string title = textOf("STR_APP_TITLE");
    runBox(noticeBox(title, text, textOf("STR_OK")));
}

void showOutOfSpaceNotice(const std::string& text)
{
    std::string title = textOf("STR_APP_TITLE");
    runBox(outOfSpaceBox(title, text, textOf("STR_OK")));
}
