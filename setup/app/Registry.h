// The registry values setup reads and writes. Strings are ANSI, REG_SZ,
// stored with their terminating zero; reads take at most 260 bytes.
#pragma once

#include <string>

namespace registry {

constexpr const char* kProductKey = "SOFTWARE\\KestrelForge\\Ventralis Demo";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ventralis Demo";
constexpr const char* kRunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Runonce";
constexpr const char* kRunOnceValue = "__KFRAdditionalInstallation__";

enum class Root { CurrentUser, LocalMachine };

// False when the key cannot be opened or the value cannot be read; `out`
// is then unchanged.
bool readString(Root root, const char* key, const char* name, std::string& out);
// Creates the key when missing; false when the key cannot be created or
// the value not written.
bool writeString(Root root, const char* key, const char* name, const std::string& value);
bool keyExists(Root root, const char* key);

} // namespace registry

// The stored installation folder; false when it cannot be read.
bool storedInstallDir(std::string& out);
