#include "SelfRemovalScript.h"

#include <initializer_list>
#include <vector>

namespace {

// How often the program file is tried, about a second apart: an ending
// program lets go of its file within moments; one that is still running a
// minute later (started again by someone) keeps its folder.
const char16_t kProgramTries[] = u"60";

// How often the folders are tried, about a second apart: long enough for a
// process that has just ended to let go of its folder, short enough that a
// folder holding the user's files does not keep the script for long.
const char16_t kFolderTries[] = u"10";

bool isPlainTokenCharacter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'\\' ||
           c == u':' || c == u'.' || c == u'_' || c == u'-' || c == u'{' || c == u'}' || c == u'$';
}

// True when the interpreter reads `text` the same inside and outside quotes.
bool isPlainToken(const std::u16string& text)
{
    if (text.empty())
        return false;
    for (char16_t c : text) {
        if (!isPlainTokenCharacter(c))
            return false;
    }
    return true;
}

std::u16string folderOf(const std::u16string& path)
{
    size_t cut = path.find_last_of(u'\\');
    return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
}

std::u16string nameOf(const std::u16string& path)
{
    size_t cut = path.find_last_of(u'\\');
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

// The last line: the script deletes itself and then its folder. An
// interpreter that keeps the running script open (Wine's does; Windows'
// reads it line by line) finds the folder not yet empty: a second
// interpreter, started without waiting, removes it a moment after this one
// has ended. Its command line nests quotes, so the names it carries outside
// them must be plain; it works from the folder's parent with the bare name.
std::u16string finalLine(const SelfRemovalPaths& paths)
{
    std::u16string script;
    std::u16string parent;
    bool hasScript = batchArgument(paths.script, script);
    bool hasParent = batchArgument(folderOf(paths.privateFolder), parent);
    std::u16string name = nameOf(paths.privateFolder);
    if (!hasScript)
        return {};
    if (!hasParent || !isPlainToken(name) || folderOf(paths.script) != paths.privateFolder)
        return u"del " + script + u"\r\n";
    std::u16string line = u"cd /d " + parent + u"\r\n";
    line += u"del " + script + u" & rmdir \"" + name + u"\"";
    if (isPlainToken(paths.commandProcessor) && isPlainToken(paths.ping)) {
        line += u" & if exist \"" + name + u"\" start \"\" /b \"" + paths.commandProcessor + u"\" /d /c \"\"" +
                paths.ping + u"\" -n 3 127.0.0.1 >nul & rmdir \"" + name + u"\"\"";
    }
    return line + u"\r\n";
}

} // namespace

bool batchArgument(const std::u16string& path, std::u16string& argument)
{
    if (path.empty())
        return false;
    std::u16string out = u"\"";
    for (char16_t c : path) {
        if (c < 0x20 || c == u'"' || c == u'*' || c == u'?')
            return false;
        if (c == u'%')
            out.push_back(u'%');
        out.push_back(c);
    }
    out.push_back(u'"');
    argument = out;
    return true;
}

std::u16string selfRemovalScript(const SelfRemovalPaths& paths)
{
    // The counters are the script's own variables: no path text is ever
    // expanded, since every "%" of a path is doubled. ping waits about a
    // second between its two echoes; it is the pause every cmd has.
    std::u16string ping;
    std::u16string pause;
    if (batchArgument(paths.ping, ping))
        pause = ping + u" -n 2 127.0.0.1 >nul\r\n";

    std::u16string script;
    std::u16string argument;
    if (batchArgument(paths.uninstaller, argument)) {
        script += u"set KfrProgramTries=0\r\n:Repeat\r\n";
        script += u"del " + argument + u"\r\n";
        script += u"if not exist " + argument + u" goto Folders\r\n";
        script += u"set /a KfrProgramTries+=1\r\n";
        script += u"if %KfrProgramTries% geq " + std::u16string(kProgramTries) + u" goto Folders\r\n";
        script += pause + u"goto Repeat\r\n:Folders\r\n";
    }
    std::vector<std::u16string> folders;
    for (const std::u16string* folder : {&paths.uninstallerFolder, &paths.installDir}) {
        if (batchArgument(*folder, argument) && (folders.empty() || folders.back() != argument))
            folders.push_back(argument);
    }
    if (!folders.empty()) {
        script += u"set KfrFolderTries=0\r\n:Tries\r\n";
        for (const std::u16string& folder : folders)
            script += u"rmdir " + folder + u"\r\n";
        script += u"set /a KfrFolderTries+=1\r\n";
        script += u"if %KfrFolderTries% geq " + std::u16string(kFolderTries) + u" goto Done\r\n";
        for (const std::u16string& folder : folders)
            script += u"if exist " + folder + u" goto Wait\r\n";
        script += u"goto Done\r\n:Wait\r\n" + pause + u"goto Tries\r\n:Done\r\n";
    }
    return script + finalLine(paths);
}
