#include "Registry.h"

#include <windows.h>

namespace registry {

namespace {

HKEY rootKey(Root root) { return root == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

class KeyHandle {
public:
    KeyHandle() = default;
    ~KeyHandle()
    {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }
    // Closes now and reports whether closing worked.
    bool close()
    {
        HKEY key = key_;
        key_ = nullptr;
        return key == nullptr || RegCloseKey(key) == ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

constexpr DWORD kValueBytes = 260;

} // namespace

bool readString(Root root, const char* key, const char* name, std::string& out)
{
    KeyHandle handle;
    if (RegOpenKeyExA(rootKey(root), key, 0, KEY_QUERY_VALUE, handle.out()) != ERROR_SUCCESS)
        return false;
    char buffer[kValueBytes + 1] = {};
    DWORD size = kValueBytes;
    DWORD type = 0;
    if (RegQueryValueExA(handle.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return false;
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
    KeyHandle handle;
    if (RegCreateKeyExA(rootKey(root), key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        handle.out(), nullptr) != ERROR_SUCCESS)
        return false;
    return RegSetValueExA(handle.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool keyExists(Root root, const char* key)
{
    KeyHandle handle;
    return RegOpenKeyExA(rootKey(root), key, 0, KEY_QUERY_VALUE, handle.out()) == ERROR_SUCCESS;
}

} // namespace registry

bool storedInstallDir(std::string& out)
{
    return registry::readString(registry::Root::CurrentUser, registry::kProductKey, "InstallDir", out);
}
