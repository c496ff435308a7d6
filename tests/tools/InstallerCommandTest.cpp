// How the demo installers read their start: the arguments as setup's
// command line carries them, and the two ways to ask for a restart.
#include "InstallerCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallerCommand, ArgumentsFollowTheProgramNameAsWindowsSplitsIt)
{
    struct Case {
        const wchar_t* commandLine;
        const wchar_t* arguments;
    };
    const Case cases[] = {
        // setup's own start of an installer: quoted path, a blank, nothing.
        {L"\"D:\\disc\\Runtime\\DemoRuntimeSetup.exe\" ", L""},
        {L"\"C:\\Program Files\\x.exe\" /restart", L"/restart"},
        {L"\"C:\\a b\\x.exe\"/restart", L"/restart"},
        {L"C:\\x.exe \t /q  two  ", L"/q  two  "},
        {L"x.exe", L""},
        // A blank inside quotes is part of the name; an unclosed quote makes
        // the whole line the name.
        {L"\"D:\\my disc\\setup.exe", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.arguments), argumentsOf(c.commandLine)) << c.commandLine;
}

TEST(InstallerCommand, RestartByNameOrByWord)
{
    struct Case {
        const wchar_t* fileName;
        const wchar_t* arguments;
        bool restart;
    };
    const Case cases[] = {
        {L"DemoRuntimeSetup.exe", L"", false},
        {L"DemoRuntimeSetupRestart.exe", L"", true},
        {L"demoruntimesetupRESTART.EXE", L"", true},
        {L"Restart", L"", true},
        {L"Restarter.exe", L"", false},
        {L"Restart.exe.bak", L"", false},
        {L"DemoRuntimeSetup.exe", L"/restart", true},
        {L"DemoRuntimeSetup.exe", L"/q /RESTART", true},
        {L"DemoRuntimeSetup.exe", L"\t/Restart\t", true},
        {L"DemoRuntimeSetup.exe", L"/restarting", false},
        {L"DemoRuntimeSetup.exe", L"-restart restart /re", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.restart, asksForRestart(c.fileName, c.arguments)) << c.fileName << L" " << c.arguments;
}

TEST(InstallerCommand, FileNameAndMarkerLine)
{
    EXPECT_EQ(L"DemoRuntimeSetup.exe", fileNameOf(L"D:\\disc\\Runtime\\DemoRuntimeSetup.exe"));
    EXPECT_EQ(L"x.exe", fileNameOf(L"D:x.exe"));
    EXPECT_EQ(L"x.exe", fileNameOf(L"Z:/tmp/x.exe"));
    EXPECT_EQ(L"x.exe", fileNameOf(L"x.exe"));
    // The blank stays without arguments, so that every line splits at it.
    EXPECT_EQ(L"ReaderSetup.exe ", markerLine(L"ReaderSetup.exe", L""));
    EXPECT_EQ(L"DemoRuntimeSetup.exe /restart /q", markerLine(L"DemoRuntimeSetup.exe", L"/restart /q"));
}

} // namespace
