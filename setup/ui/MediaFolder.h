// The program-wide name of the language media folder, relative to the
// current directory; every picture of the screens and controls is loaded from
// it. Initially "MediaEng"; the language step and the start-up paths that read
// the stored folder set it.
#pragma once

#include <string>

const std::string& mediaFolder();
// Longer names are cut to 255 characters.
void setMediaFolder(const std::string& folder);
// "<mediaFolder>\<fileName>".
std::string mediaPath(const std::string& fileName);
