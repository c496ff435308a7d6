/*
 * Finds this installer's own file name and arguments, and appends them as one UTF-8 line to the
 * marker log. The log's folder comes from KFR_INSTALLER_LOG_DIR or else the temporary folder.
 * thisStart supplies what recordStart writes, and recordStart looks the log path up afresh each
 * time.
 */
#include "InstallerStartWin32.h"

#include "InstallerCommand.h"
#include "WinHandles.h"

#include <windows.h>

#include <vector>

namespace {

constexpr wchar_t kLogFolderVariable[] = L"KFR_INSTALLER_LOG_DIR";
constexpr wchar_t kLogName[] = L"kfr-installers.log";

std::wstring ownPath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // A result equal to the buffer size means the name was cut short, so the buffer doubles
        // and the call repeats. A result of 0 is failure.
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

// A folder from a call that reports the length it needs when the buffer is
// too small (GetEnvironmentVariableW, GetTempPathW); empty on failure.
template <typename Call>
std::wstring folderFrom(Call call)
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    DWORD n = call(static_cast<DWORD>(buffer.size()), buffer.data());
    // When the buffer is too small, the call returns the length it needs, so there is one retry
    // with that much room. A result still out of range gives empty.
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = call(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    return n > 0 && n < buffer.size() ? std::wstring(buffer.data(), n) : std::wstring();
}

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    // The first call sizes the output and the second fills it. Text that cannot be converted gives
    // empty.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &out[0], bytes, nullptr, nullptr);
    return out;
}

} // namespace

InstallerStart thisStart()
{
    return {fileNameOf(ownPath()), argumentsOf(GetCommandLineW())};
}

std::wstring markerLogPath()
{
    std::wstring folder = folderFrom([](DWORD size, wchar_t* buffer) {
        return GetEnvironmentVariableW(kLogFolderVariable, buffer, size);
    });
    if (folder.empty())
        folder = folderFrom([](DWORD size, wchar_t* buffer) { return GetTempPathW(size, buffer); });
    if (folder.empty())
        return {};
    // A folder from the variable may lack a trailing separator, so a backslash is added only when
    // none is there.
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return folder + kLogName;
}

bool recordStart(const InstallerStart& start)
{
    const std::wstring path = markerLogPath();
    if (path.empty())
        return false;
    // One write of the whole line to a file opened for appending: starts
    // that overlap add whole lines.
    FileHandle log(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log.valid())
        return false;
    const std::string line = utf8(markerLine(start.fileName, start.arguments) + L"\r\n");
    DWORD written = 0;
    // A short write counts as a failure, just like a failed one.
    const bool whole = WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                       written == line.size();
    // True only when the line was written whole and the handle closed with success.
    return log.close() && whole;
}
