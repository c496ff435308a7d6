// Start of the program's sound system and its streaming thread.
#include "Audio.h"
#include "DirectSoundWin32.h"
#include "SoundSystem.h"

#include <windows.h>

namespace {

constexpr DWORD kRefillPeriodMs = 250;

class StreamThreadWin32 : public StreamThread {
public:
    explicit StreamThreadWin32(SoundSystem& system) : system_(system)
    {
        stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (stop_ != nullptr)
            thread_ = CreateThread(nullptr, 0, &StreamThreadWin32::main, this, 0, nullptr);
    }

    // Waits for the thread to finish its pass; a pass never waits for the
    // user-interface thread except for the lock, which the caller does not
    // hold here.
    ~StreamThreadWin32() override
    {
        if (thread_ != nullptr) {
            SetEvent(stop_);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        if (stop_ != nullptr)
            CloseHandle(stop_);
    }

    bool running() const { return thread_ != nullptr; }

private:
    static DWORD WINAPI main(void* argument)
    {
        auto* self = static_cast<StreamThreadWin32*>(argument);
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        do
            self->system_.streamPass();
        while (WaitForSingleObject(self->stop_, kRefillPeriodMs) == WAIT_TIMEOUT);
        return 0;
    }

    SoundSystem& system_;
    HANDLE stop_ = nullptr;
    HANDLE thread_ = nullptr;
};

} // namespace

bool initSound(void* window)
{
    SoundSystem& system = soundSystem();
    system.window = window;
    std::unique_ptr<SoundDevice> device = openDirectSound(window);
    if (!device) {
        shutdownSound();
        return false;
    }
    {
        std::lock_guard<std::recursive_mutex> guard(system.lock);
        system.device = std::move(device);
    }
    if (!system.streamThread) {
        auto thread = std::make_unique<StreamThreadWin32>(system);
        if (thread->running())
            system.streamThread = std::move(thread);
    }
    return true;
}

void shutdownSound()
{
    soundSystem().shutdown();
}
