// Start of the program's sound system and its streaming thread.
#include "Audio.h"
#include "DirectSoundWin32.h"
#include "SoundSystem.h"

#include <windows.h>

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
        // The device is installed under the lock, so a streaming pass that is already running
        // never sees it half set.
        std::lock_guard<SoundLock> guard(system.lock);
        system.device = std::move(device);
    }
    // The result is not checked: initSound reports success even when no streaming thread runs.
    system.startStreaming([] { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL); });
    return true;
}

void shutdownSound()
{
    soundSystem().shutdown();
}
