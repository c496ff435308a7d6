// ReaderSetup.exe: the demo medium's document reader installer. setup starts
// it, with no arguments, when the user accepts the reader offer before the
// manual, and waits for it to end.
//
// It records its start in the marker log (InstallerStartWin32.h), shows the
// window "Document Reader Setup" with a bar that fills in about a second
// (Enter, Escape or closing the window end that early), and then registers
// the reader the way setup looks for it: the user key
// SOFTWARE\Adobe\Acrobat Reader, with the value Installed = 1 (DWORD), so
// that the next click on the manual offers nothing.
//
// Exit codes: 0 done; 1 the start could not be recorded or the key could
// not be written.
#include "DllSearchWin32.h"
#include "InstallerStartWin32.h"
#include "InstallerWindowWin32.h"
#include "WinHandles.h"

#include <windows.h>

namespace {

// The key whose presence tells setup that a document reader is installed.
constexpr wchar_t kReaderKey[] = L"SOFTWARE\\Adobe\\Acrobat Reader";
constexpr DWORD kWorkMilliseconds = 1000;

bool registerReader()
{
    RegistryKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kReaderKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        key.receive(), nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD installed = 1;
    const bool written = RegSetValueExW(key.get(), L"Installed", 0, REG_DWORD,
                                        reinterpret_cast<const BYTE*>(&installed), sizeof installed) == ERROR_SUCCESS;
    return key.close() && written;
}

} // namespace

int main()
{
    restrictDllSearchToSystem32();
    const bool recorded = recordStart(thisStart());
    {
        InstallerWindow window(L"Document Reader Setup", L"Installing the document reader for the Ventralis manual...");
        window.showProgress(kWorkMilliseconds);
    }
    const bool registered = registerReader();
    return recorded && registered ? 0 : 1;
}
