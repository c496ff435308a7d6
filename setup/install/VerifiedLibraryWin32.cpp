#include "VerifiedLibrary.h"

#include "WinHandles.h"

#include <windows.h>

#include <vector>

namespace {

constexpr DWORD kMaxLibraryBytes = 64u << 20;

bool readAll(HANDLE file, std::vector<char>& out)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart > kMaxLibraryBytes)
        return false;
    out.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    return out.empty() || (ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &got, nullptr) &&
                           got == out.size());
}

// Opened for reading with writers and deleters shut out, so that the bytes
// compared are the bytes the loader maps.
HANDLE openLocked(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool replaceWith(const std::string& path, const std::vector<char>& bytes)
{
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    FileHandle out(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return out.valid() && WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

void* loadIfSame(const std::string& copyPath, const std::vector<char>& original)
{
    FileHandle copy(openLocked(copyPath));
    std::vector<char> bytes;
    if (!copy.valid() || !readAll(copy.get(), bytes) || bytes != original)
        return nullptr;
    return LoadLibraryExA(copyPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

void* loadVerifiedLibrary(const std::string& copyPath, const std::string& originalPath)
{
    std::vector<char> original;
    {
        FileHandle source(CreateFileA(originalPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!source.valid() || !readAll(source.get(), original) || original.empty())
            return nullptr;
    }
    if (void* module = loadIfSame(copyPath, original))
        return module;
    if (!replaceWith(copyPath, original))
        return nullptr;
    return loadIfSame(copyPath, original);
}
