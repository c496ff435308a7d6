#include "InstallRegistryWin32.h"

#include "ProductKeys.h"
#include "RemovalPaths.h"
#include "WideText.h"
#include "WinHandles.h"

namespace {

void deleteProductSubkey(HKEY root, const char* parent)
{
    RegistryKey key;
    if (RegCreateKeyExA(root, parent, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.receive(), nullptr) ==
        ERROR_SUCCESS)
        RegDeleteTreeA(key.get(), product::kName);
}

} // namespace

bool readInstallDir(std::u16string& installDir)
{
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, product::kKey, 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS)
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

namespace {

// The maker's key goes too once the product's was its only content; other
// products of the maker keep it.
void deleteCompanyKeyIfEmpty()
{
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, product::kCompanyKey, 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS)
        return;
    DWORD subkeys = 0, values = 0;
    if (RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS ||
        subkeys != 0 || values != 0)
        return;
    key = RegistryKey();
    RegDeleteKeyA(HKEY_CURRENT_USER, product::kCompanyKey);
}

// A resume armed by the last run of setup would otherwise start setup again
// at the next logon for a game that is gone.
void disarmResume()
{
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, product::kRunOnceKey, 0, KEY_SET_VALUE, key.receive()) == ERROR_SUCCESS)
        RegDeleteValueA(key.get(), product::kRunOnceValue);
}

} // namespace

void removeRegistryKeys()
{
    deleteProductSubkey(HKEY_CURRENT_USER, product::kCompanyKey);
    deleteCompanyKeyIfEmpty();
    deleteProductSubkey(HKEY_LOCAL_MACHINE, product::kUninstallListKey);
    disarmResume();
}
