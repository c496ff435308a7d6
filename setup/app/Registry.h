// The registry values setup reads and writes. Strings are ANSI, REG_SZ,
// stored with their terminating zero; reads take at most 260 bytes.
#pragma once

#include "ProductKeys.h"

#include <cstdint>
#include <string>

namespace registry {

enum class Root { CurrentUser, LocalMachine };

// False when the key cannot be opened or the value cannot be read; `out`
// is then unchanged.
bool readString(Root root, const char* key, const char* name, std::string& out);
// Creates the key when missing; false when the key cannot be created or
// the value not written.
bool writeString(Root root, const char* key, const char* name, const std::string& value);
bool keyExists(Root root, const char* key);
// A REG_DWORD value; the key is created when missing.
bool writeNumber(Root root, const char* key, const char* name, uint32_t value);

} // namespace registry

// The stored installation folder; false when it cannot be read or is not
// acceptable as an installation folder (isAcceptableInstallDir).
bool storedInstallDir(std::string& out);
