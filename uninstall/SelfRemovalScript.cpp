#include "SelfRemovalScript.h"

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
    if (batchArgument(paths.uninstallerFolder, argument))
        script += u"rmdir " + argument + u"\r\n";
    if (batchArgument(paths.installDir, argument))
        script += u"rmdir " + argument + u"\r\n";
    if (batchArgument(paths.script, argument))
        script += u"del " + argument + u"\r\n";
    return script;
}
