#include "ExtractionWin32.h"

#include "MessageBoxes.h"
#include "SystemBoxes.h"
#include "UnrarLibraryWin32.h"
#include "LongPath.h"
#include "WindowsVersion.h"

#include <windows.h>

#include <atomic>
#include <vector>

namespace {

// The library's data callback carries no context: the open archive's
// extraction is program-wide.
std::atomic<Extraction*> g_receiver{nullptr};

int PASCAL onData(unsigned char*, int size)
{
    Extraction* receiver = g_receiver;
    return receiver != nullptr ? receiver->onDataUnpacked(size) : 1;
}

std::string convert(const std::string& text, BOOL(WINAPI* fn)(LPCSTR, LPSTR, DWORD))
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    fn(buffer.data(), buffer.data(), static_cast<DWORD>(text.size()));
    return std::string(buffer.data(), text.size());
}

} // namespace

Win32ExtractionPlatform::Win32ExtractionPlatform(UnrarLibrary& library, std::function<void(float)> showProgress)
    : library_(library), showProgress_(std::move(showProgress))
{
}

bool Win32ExtractionPlatform::openArchive(const std::string& archive)
{
    std::vector<char> name(archive.begin(), archive.end());
    name.push_back(0);
    unrar::OpenArchiveData data{};
    data.arcName = name.data();
    data.openMode = unrar::kOpenExtract;
    HANDLE handle = library_.openArchive(&data);
    if (handle == nullptr)
        return false;
    archive_ = handle;
    g_receiver = extraction_;
    library_.setProcessDataProc(handle, onData);
    return true;
}

bool Win32ExtractionPlatform::nextEntry(std::string& name)
{
    if (library_.readHeaderEx != nullptr) {
        unrar::HeaderDataEx header{};
        if (library_.readHeaderEx(archive_, &header) != 0)
            return false;
        header.fileName[sizeof header.fileName - 1] = 0;
        name = convert(header.fileName, OemToCharBuffA);
        return true;
    }
    unrar::HeaderData header{};
    if (library_.readHeader(archive_, &header) != 0)
        return false;
    header.fileName[sizeof header.fileName - 1] = 0;
    name = convert(header.fileName, OemToCharBuffA);
    return true;
}

int Win32ExtractionPlatform::processEntry(bool extract, const std::string& destination)
{
    std::vector<char> folder(destination.begin(), destination.end());
    folder.push_back(0);
    return library_.processFile(archive_, extract ? unrar::kExtract : unrar::kSkip, folder.data(), nullptr);
}

void Win32ExtractionPlatform::closeArchive()
{
    library_.setProcessDataProc(archive_, nullptr);
    library_.closeArchive(archive_);
    archive_ = nullptr;
    g_receiver = nullptr;
}

bool Win32ExtractionPlatform::exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32ExtractionPlatform::askYesNo(const std::string& question)
{
    return ::askYesNo(question);
}

void Win32ExtractionPlatform::reportOpenFailure(const std::string& archive)
{
    showError(L"Cannot process package: %S", archive.c_str());
}

void Win32ExtractionPlatform::reportEntryFailure(int code, const std::string& name)
{
    showError(L"Unpack error. Code: %d (File:%S). Installation will not proceed", code, name.c_str());
}

void Win32ExtractionPlatform::showProgress(float fraction)
{
    if (showProgress_)
        showProgress_(fraction);
}

void Win32ExtractionPlatform::pause()
{
    Sleep(10);
}

std::string Win32ExtractionPlatform::toOem(const std::string& ansi)
{
    return convert(ansi, CharToOemBuffA);
}

// The removal works on what the unpacking wrote, which may lie deeper than
// MAX_PATH: the wide calls with extended paths reach it.
bool Win32ExtractionPlatform::deleteFile(const std::string& path)
{
    const std::wstring target = extendedPath(toWide(path));
    if (DeleteFileW(target.c_str()))
        return true;
    // A read-only entry is ours to remove; a link is never changed through.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return false;
    return SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) &&
           DeleteFileW(target.c_str());
}

bool Win32ExtractionPlatform::removeFolder(const std::string& path)
{
    return RemoveDirectoryW(extendedPath(toWide(path)).c_str()) != 0;
}
