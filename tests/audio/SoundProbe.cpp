// Plays one sound file through the program's sound system, for the Wine
// tests that listen to what reaches the sound card.
//   sound_probe <file> <category> <loop 0|1> <stop-file> <max-ms>
// Plays until <stop-file> exists, or, without loop, until the sound has
// ended by itself; then resets the sound and prints what it saw:
//   "device 0|1", then "ended" | "stopped" | "timeout".
// Exit codes: 0 ended or stopped, 2 usage, 3 timeout.
#include "Audio.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool fileExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

HWND createProbeWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KfrSoundProbe";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"sound probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: sound_probe <file> <category> <loop 0|1> <stop-file> <max-ms>\n");
        return 2;
    }
    const std::string file = argv[1];
    const int category = std::atoi(argv[2]);
    const bool loop = std::atoi(argv[3]) != 0;
    const char* stopFile = argv[4];
    const DWORD maxMs = static_cast<DWORD>(std::strtoul(argv[5], nullptr, 10));

    HWND window = createProbeWindow();
    const bool device = initSound(window);
    std::printf("device %d\n", device ? 1 : 0);
    std::fflush(stdout);
    setMasterVolume(1.0f, 0);
    setMasterVolume(1.0f, 1);
    Sound* sound = createSound(file, category);
    sound->play(loop ? 1 : 0);

    const DWORD start = GetTickCount();
    const char* outcome = "timeout";
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (fileExists(stopFile)) {
            outcome = "stopped";
            break;
        }
        if (!loop && !sound->isPlaying()) {
            outcome = "ended";
            break;
        }
        if (GetTickCount() - start > maxMs)
            break;
        Sleep(20);
    }
    sound->reset();
    std::printf("%s\n", outcome);
    std::fflush(stdout);
    return std::string(outcome) == "timeout" ? 3 : 0;
}
