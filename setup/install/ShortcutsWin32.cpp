/*
 * Shell shortcut and folder helpers for the installer on Windows. The folder lookups return the
 * desktop or Start-menu programs path as UTF-16, or an empty string after showing the system
 * error. createFolderPathW creates each backslash-separated prefix in turn and then the full path.
 * createShortcut builds "<folder>\<description>.lnk", creates a shell link object inside a
 * per-call COM scope, and sets its target, description and working directory. It then saves the
 * link through its IPersistFile interface and returns the HRESULT.
 */
#include "Shortcuts.h"

#include "SystemBoxes.h"
#include "WinHandles.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace {

// Reinterprets the char16_t data as wchar_t. This holds where wchar_t is 16 bits, as on Windows.
const wchar_t* wide(const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string specialFolder(int id)
{
    wchar_t path[MAX_PATH] = {};
    // FALSE means a missing folder is not created.
    if (!SHGetSpecialFolderPathW(nullptr, path, id, FALSE)) {
        showSystemError();
        return {};
    }
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

bool createOne(const std::u16string& path)
{
    if (CreateDirectoryW(wide(path), nullptr))
        return true;
    // When the wide call fails, the path is converted to the ANSI code page, at most 255 bytes,
    // and tried again through the narrow call. A conversion that fails returns false.
    char ansi[256] = {};
    if (WideCharToMultiByte(CP_ACP, 0, wide(path), -1, ansi, sizeof ansi - 1, nullptr, nullptr) == 0)
        return false;
    return CreateDirectoryA(ansi, nullptr) != 0;
}

// COM for the calling thread, for the lifetime of one shortcut.
class ComScope {
public:
    ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComScope()
    {
        if (initialised_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

} // namespace

std::u16string desktopFolder()
{
    return specialFolder(CSIDL_DESKTOPDIRECTORY);
}

std::u16string programsFolder()
{
    return specialFolder(CSIDL_PROGRAMS);
}

bool createFolderPathW(const std::u16string& path)
{
    // Results for the prefixes are ignored because a prefix may already exist; only the full path
    // decides the result. Example: "C:\A\B" tries "C:", then "C:\A", then "C:\A\B".
    for (size_t at = path.find(u'\\'); at != std::u16string::npos; at = path.find(u'\\', at + 1))
        createOne(path.substr(0, at));
    return createOne(path);
}

long createShortcut(const std::u16string& target, const std::u16string& description,
                    const std::u16string& workingDir, const std::u16string& folder, std::u16string& shortcutPath)
{
    // shortcutPath is set even when creating or saving the link fails later.
    shortcutPath = folder + u"\\" + description + u".lnk";
    // Declared before link and file, so those pointers are destroyed before the scope ends and
    // CoUninitialize runs (locals are destroyed in reverse order).
    ComScope com;
    ComPtr<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      link.receiveVoid());
    if (FAILED(result))
        return result;
    link->SetPath(wide(target));
    link->SetDescription(wide(description));
    link->SetWorkingDirectory(wide(workingDir));
    ComPtr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.receiveVoid());
    if (SUCCEEDED(result))
        result = file->Save(wide(shortcutPath), TRUE);
    return result;
}
