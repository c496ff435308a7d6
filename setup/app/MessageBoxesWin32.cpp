/*
 * Asks each question or shows each notice by running MsgBox.exe with texts looked up from the
 * program's strings, then turns its exit code into an answer.
 */
#include "MessageBoxes.h"

#include "MsgBoxCommandLine.h"
#include "ProgramRunner.h"
#include "ProgramStrings.h"

#include <windows.h>

namespace {

const char kProgram[] = "MsgBox.exe";

// Empty until setMessageBoxFolder runs; read only by askYesNo.
std::string g_folder;

// Each ANSI lookup reuses one buffer: copy every text before the next.
std::string textOf(const char* key)
{
    return strings().text(key);
}

// The exit code, or -1 when the program could not be started.
long long runBox(BoxLayout layout, const std::string& message, const char* firstKey, const char* secondKey)
{
    // Each looked-up text is copied into its own string before the next lookup replaces the shared
    // buffer.
    BoxTexts<char> texts;
    texts.title = textOf("STR_APP_TITLE");
    texts.message = message;
    texts.first = textOf(firstKey);
    if (secondKey != nullptr)
        texts.second = textOf(secondKey);
    unsigned long code = 0;
    if (!runProgramForExitCode(kProgram, msgBoxArguments(layout, texts), code))
        return -1;
    // Any unsigned long exit code fits in long long and stays non-negative, so it never collides
    // with the -1 for a program that did not start.
    return code;
}

long long runQuestion(const std::string& text)
{
    return runBox(BoxLayout::Question, text, "STR_YES", "STR_NO");
}

} // namespace

void setMessageBoxFolder(const std::string& folder)
{
    g_folder = folder;
}

bool askYesNo(const std::string& text)
{
    SetCurrentDirectoryA(g_folder.c_str());
    // Both 0 (the second button) and -1 (not started) are below 1, so either gives no.
    return runQuestion(text) > 0;
}

bool askStrictly(const std::string& text)
{
    return runQuestion(text) == 1;
}

void showNotice(const std::string& text)
{
    runBox(BoxLayout::Notice, text, "STR_OK", nullptr);
}

void showOutOfSpaceNotice(const std::string& text)
{
    runBox(BoxLayout::OutOfSpace, text, "STR_OK", nullptr);
}
