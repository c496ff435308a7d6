#include "InstallRegistryWin32.h"

#include "RemovalPaths.h"
#include "WideText.h"
#include "WinHandles.h"

namespace {

const wchar_t kCompanyKey[] = L"SOFTWARE\\KestrelForge";
const wchar_t kProductKey[] = L"SOFTWARE\\KestrelForge\\Ventralis Demo";
const wchar_t kProductName[] = L"Ventralis Demo";
const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

void deleteSubkey(HKEY root, const wchar_t* parent)
{
    RegistryKey key;
    if (RegCreateKeyExW(root, parent, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.receive(), nullptr) ==
        ERROR_SUCCESS)
        RegDeleteTreeW(key.get(), kProductName);
}

} // namespace

bool readInstallDir(std::u16string& installDir)
{
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kProductKey, 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS)
        return false;
    wchar_t value[MAX_PATH + 1] = {};
    DWORD type = 0;
    DWORD bytes = MAX_PATH * sizeof(wchar_t);
    if (RegQueryValueExW(key.get(), L"InstallDir", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
        ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    value[bytes / sizeof(wchar_t)] = 0;
    std::u16string text = fromWide(value);
    if (!removal_paths::isUsableFolderText(text))
        return false;
    installDir = text;
    return true;
}

void removeRegistryKeys()
{
    deleteSubkey(HKEY_CURRENT_USER, kCompanyKey);
    deleteSubkey(HKEY_LOCAL_MACHINE, kUninstallKey);
}
