// Recording stand-in for the message-box program MsgBox.exe, for tests.
//
// Every call appends one record to msgbox-calls.txt (UTF-8):
//     cmdline=<the command line>
//     argc=<n>
//     arg<i>=<argument i>        for i = 1 .. n-1, split as CommandLineToArgvW does
//     end
// and answers with the first line of msgbox-answers.txt, which is removed
// from the file: "<exit code>" or "<exit code> after <milliseconds>" (the
// program then waits that long before it ends). A missing or empty answer
// file, or a line that is not an answer, gives exit code 1.
//
// Both files live in the folder of this program's own file, unless the
// environment variable KFR_MSGBOX_DOUBLE_DIR names another folder.
#include "DllSearchWin32.h"
#include "WinHandles.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t kCallsFile[] = L"msgbox-calls.txt";
const wchar_t kAnswersFile[] = L"msgbox-answers.txt";
const DWORD kMaxAnswersBytes = 1u << 20;

// Serialises the doubles of all running programs, so that records of calls
// made at the same time do not interleave and each answer is taken once.
class CallLock {
public:
    CallLock() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\KfrMsgBoxDoubleLock"))
    {
        if (mutex_.valid()) {
            DWORD state = WaitForSingleObject(mutex_.get(), 30000);
            owned_ = state == WAIT_OBJECT_0 || state == WAIT_ABANDONED;
        }
    }
    ~CallLock()
    {
        if (owned_)
            ReleaseMutex(mutex_.get());
    }
    CallLock(const CallLock&) = delete;
    CallLock& operator=(const CallLock&) = delete;

private:
    KernelHandle mutex_;
    bool owned_ = false;
};

std::wstring ownFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return L".";
        if (n < buffer.size()) {
            std::wstring path(buffer.data(), n);
            size_t cut = path.find_last_of(L"\\/");
            return cut == std::wstring::npos ? L"." : path.substr(0, cut);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring dataFolder()
{
    wchar_t value[4096];
    DWORD n = GetEnvironmentVariableW(L"KFR_MSGBOX_DOUBLE_DIR", value, ARRAYSIZE(value));
    if (n > 0 && n < ARRAYSIZE(value))
        return std::wstring(value, n);
    return ownFolder();
}

std::string utf8(const wchar_t* text)
{
    int length = static_cast<int>(wcslen(text));
    if (length == 0)
        return {};
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], bytes, nullptr, nullptr);
    return out;
}

bool writeAll(HANDLE file, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(bytes.size() - done);
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

struct Answer {
    int exitCode = 1;
    DWORD delayMs = 0;
};

// "<code>" or "<code> after <ms>", blanks around the parts allowed.
bool parseAnswer(const std::string& line, Answer& answer)
{
    const char* p = line.c_str();
    char* end = nullptr;
    long code = std::strtol(p, &end, 10);
    if (end == p)
        return false;
    p = end;
    while (*p == ' ' || *p == '\t')
        ++p;
    DWORD delay = 0;
    if (std::strncmp(p, "after", 5) == 0) {
        p += 5;
        unsigned long ms = std::strtoul(p, &end, 10);
        if (end == p)
            return false;
        delay = static_cast<DWORD>(ms);
        p = end;
        while (*p == ' ' || *p == '\t')
            ++p;
    }
    if (*p != '\0')
        return false;
    answer.exitCode = static_cast<int>(code);
    answer.delayMs = delay;
    return true;
}

Answer takeAnswer(const std::wstring& folder)
{
    Answer answer;
    std::wstring path = folder + L"\\" + kAnswersFile;
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return answer;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxAnswersBytes)
        return answer;
    std::string content(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), &content[0], static_cast<DWORD>(content.size()), &read, nullptr))
        return answer;
    content.resize(read);

    size_t lineEnd = content.find('\n');
    std::string line = content.substr(0, lineEnd);
    std::string rest = lineEnd == std::string::npos ? std::string() : content.substr(lineEnd + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (!parseAnswer(line, answer))
        answer = Answer();

    SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
    writeAll(file.get(), rest);
    SetEndOfFile(file.get());
    return answer;
}

void recordCall(const std::wstring& folder)
{
    const wchar_t* commandLine = GetCommandLineW();
    std::string record = "cmdline=" + utf8(commandLine) + "\n";
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(commandLine, &argc);
    record += "argc=" + std::to_string(argv != nullptr ? argc : 0) + "\n";
    if (argv != nullptr) {
        for (int i = 1; i < argc; ++i)
            record += "arg" + std::to_string(i) + "=" + utf8(argv[i]) + "\n";
        LocalFree(argv);
    }
    record += "end\n";

    std::wstring path = folder + L"\\" + kCallsFile;
    FileHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid())
        writeAll(file.get(), record);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    restrictDllSearchToSystem32();
    std::wstring folder = dataFolder();
    Answer answer;
    {
        CallLock lock;
        // The answer is taken before the record is written: a test that sees
        // the record may already rearrange the answer file.
        answer = takeAnswer(folder);
        recordCall(folder);
    }
    if (answer.delayMs > 0)
        Sleep(answer.delayMs);
    return answer.exitCode;
}
