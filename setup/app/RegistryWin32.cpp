/*
 * Carries out the registry reads and writes with the ANSI registry calls, under either the current
 * user's or the local machine's root. Every call opens or creates its key through a RegistryKey,
 * which holds the handle for that one call. storedInstallDir builds on readString and on the
 * installation-folder check.
 */
#include "Registry.h"

#include "InstallDirCheck.h"
#include "WinHandles.h"

#include <windows.h>

namespace registry {

namespace {

HKEY rootKey(Root root) { return root == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// Room for 260 bytes of value data. readString's buffer has one byte more, so a value that fills
// all 260 bytes still ends in a zero.
constexpr DWORD kValueBytes = 260;

} // namespace

bool readString(Root root, const char* key, const char* name, std::string& out)
{
    RegistryKey handle;
    if (RegOpenKeyExA(rootKey(root), key, 0, KEY_QUERY_VALUE, handle.receive()) != ERROR_SUCCESS)
        return false;
    char buffer[kValueBytes + 1] = {};
    // On the way in, the bytes the buffer may take. On the way out, the bytes the value has,
    // counting its stored zero when there is one.
    DWORD size = kValueBytes;
    DWORD type = 0;
    if (RegQueryValueExA(handle.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return false;
    // Only string types are taken. A REG_EXPAND_SZ value is returned as stored, with its variables
    // left unexpanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    buffer[size < kValueBytes ? size : kValueBytes] = 0; // the stored zero may be missing
    if (!handle.close())
        return false;
    out = buffer;
    return true;
}

bool writeString(Root root, const char* key, const char* name, const std::string& value)
{
    RegistryKey handle;
    if (RegCreateKeyExA(rootKey(root), key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        handle.receive(), nullptr) != ERROR_SUCCESS)
        return false;
    // value.size() + 1 stores the terminating zero too: "abc" writes 4 bytes.
    return RegSetValueExA(handle.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool writeNumber(Root root, const char* key, const char* name, uint32_t value)
{
    RegistryKey handle;
    if (RegCreateKeyExA(rootKey(root), key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        handle.receive(), nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD data = value;
    return RegSetValueExA(handle.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
           ERROR_SUCCESS;
}

bool keyExists(Root root, const char* key)
{
    RegistryKey handle;
    // True only when the key opens for querying. A key that exists but denies that access reads as
    // missing.
    return RegOpenKeyExA(rootKey(root), key, 0, KEY_QUERY_VALUE, handle.receive()) == ERROR_SUCCESS;
}

} // namespace registry

// The value lies in the user's own key: the user can point it anywhere, and
// the play menu, the resume and the documents act on it.
bool storedInstallDir(std::string& out)
{
    // The value is read into a local first, so either failure below leaves `out` as it was.
    std::string folder;
    if (!registry::readString(registry::Root::CurrentUser, product::kKey, product::kInstallDir, folder) ||
        !isAcceptableInstallDir(folder))
        return false;
    out = folder;
    return true;
}
