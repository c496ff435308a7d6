/*
 * Splits a Windows command line into the arguments after the program name and builds the marker
 * line. It also decides, from the arguments or the file name, whether a restart is asked for.
 * Words are blank-separated and matched after ASCII lowering.
 */
#include "InstallerCommand.h"

namespace {

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// ASCII only: the words compared here are ASCII, and the host's locale must
// not decide what matches.
wchar_t lowered(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Compares length characters of text, starting at at, with word. Only text is lowered, so word
// must be written in lower case, and a match also needs word to be exactly length characters long.
bool sameWord(const std::wstring& text, size_t at, size_t length, const wchar_t* word)
{
    size_t i = 0;
    for (; i < length && word[i] != 0; ++i)
        if (lowered(text[at + i]) != word[i])
            return false;
    return i == length && word[i] == 0;
}

} // namespace

std::wstring argumentsOf(const std::wstring& commandLine)
{
    size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const size_t close = commandLine.find(L'"', 1);
        // With an unclosed quote the whole line is the program name, so there are no arguments.
        if (close == std::wstring::npos)
            return {};
        at = close + 1;
    } else {
        while (at < commandLine.size() && !isBlank(commandLine[at]))
            ++at;
    }
    while (at < commandLine.size() && isBlank(commandLine[at]))
        ++at;
    return commandLine.substr(at);
}

std::wstring fileNameOf(const std::wstring& path)
{
    const size_t cut = path.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

bool asksForRestart(const std::wstring& fileName, const std::wstring& arguments)
{
    size_t at = 0;
    while (at < arguments.size()) {
        while (at < arguments.size() && isBlank(arguments[at]))
            ++at;
        size_t end = at;
        while (end < arguments.size() && !isBlank(arguments[end]))
            ++end;
        // "/RESTART" matches, but "/restart=1" does not, since the whole word must match.
        if (end > at && sameWord(arguments, at, end - at, L"/restart"))
            return true;
        at = end;
    }

    const size_t dot = fileName.rfind(L'.');
    // The stem ends at the last dot, except that a name whose last dot is its first character
    // keeps its whole length. For DemoRuntimeSetupRestart.exe the dot is at 23, so characters 16
    // to 22, "Restart", are compared.
    const size_t stem = dot == std::wstring::npos || dot == 0 ? fileName.size() : dot;
    const size_t suffix = 7; // "restart"
    return stem >= suffix && sameWord(fileName, stem - suffix, suffix, L"restart");
}

std::wstring markerLine(const std::wstring& fileName, const std::wstring& arguments)
{
    return fileName + L" " + arguments;
}
