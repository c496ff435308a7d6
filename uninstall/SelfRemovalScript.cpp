#include "SelfRemovalScript.h"

#include <initializer_list>
#include <vector>

namespace {

// How often the folders are tried, about a second apart: long enough for a
// process that has just ended to let go of its folder, short enough that a
// folder holding the user's files does not keep the script for long.
const char16_t kFolderTries[] = u"10";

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
    std::u16string script = u":Repeat\r\n";
    std::u16string argument;
    if (batchArgument(paths.uninstaller, argument)) {
        script += u"del " + argument + u"\r\n";
        script += u"if exist " + argument + u" goto Repeat\r\n";
    }
    std::vector<std::u16string> folders;
    for (const std::u16string* folder : {&paths.uninstallerFolder, &paths.installDir}) {
        if (batchArgument(*folder, argument))
            folders.push_back(argument);
    }
    // The counter is the script's own variable: no path text is ever
    // expanded, since every "%" of a path is doubled. ping is the pause that
    // every cmd has; it waits about a second between its two echoes.
    if (!folders.empty()) {
        script += u"set KfrFolderTries=0\r\n:Folders\r\n";
        for (const std::u16string& folder : folders)
            script += u"rmdir " + folder + u"\r\n";
        script += u"set /a KfrFolderTries+=1\r\n";
        script += u"if %KfrFolderTries% geq " + std::u16string(kFolderTries) + u" goto Done\r\n";
        for (const std::u16string& folder : folders)
            script += u"if exist " + folder + u" goto Wait\r\n";
        script += u"goto Done\r\n:Wait\r\nping -n 2 127.0.0.1 >nul\r\ngoto Folders\r\n:Done\r\n";
    }
    if (batchArgument(paths.script, argument))
        script += u"del " + argument + u"\r\n";
    return script;
}
