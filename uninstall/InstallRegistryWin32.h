// The product's registry keys: where it is installed, and their removal.
#pragma once

#include <string>

// The InstallDir value of the product's user key. False when the key or the
// value cannot be read, or when the value names no usable folder.
bool readInstallDir(std::u16string& installDir);

// Deletes the product's user key and its machine Uninstall key. Results are
// ignored.
void removeRegistryKeys();
