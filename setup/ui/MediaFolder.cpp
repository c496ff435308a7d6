/*
 * Holds the media folder name in a function-local static, which is initialised on first use, and
 * joins file names onto it with a backslash.
 */
#include "MediaFolder.h"

namespace {
constexpr size_t kMaxFolderLength = 255;

std::string& folder()
{
    static std::string value = "MediaEng";
    return value;
}
} // namespace

const std::string& mediaFolder()
{
    return folder();
}

void setMediaFolder(const std::string& value)
{
    folder() = value.substr(0, kMaxFolderLength);
}

std::string mediaPath(const std::string& fileName)
{
    return folder() + "\\" + fileName;
}
