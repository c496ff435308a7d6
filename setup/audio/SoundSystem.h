// The sound system: the device, the registry of live sounds, the master
// level per category and the streaming thread. The program has one
// (soundSystem()); tests make their own around a device of their own.
//
// Two threads use it: the user-interface thread (everything but update())
// and the streaming thread (streamPass()). `lock` is held by every streaming
// pass and by every change of a sound or of the registry, so the two never
// overlap. It is recursive: a pass may reset the sound it refills.
//
// A device call that never returns inside a pass holds `lock` for good. The
// steps of the program's end (the music slot's reset and release, shutdown())
// therefore wait for the lock and for the thread at most `stallWait`, and
// once such a wait has failed they no longer wait at all; what a stuck pass
// may still use (its sound, the registry, the device, the system itself) is
// then never freed.
#pragma once

#include "SoundDevice.h"
#include "StreamThread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Sound;

using SoundLock = std::recursive_timed_mutex;

class SoundSystem {
public:
    static constexpr int kCategories = 3;

    SoundSystem();
    // shutdown(); should the streaming thread not end, waits for it without
    // bound, as its pass uses this object. The program's own system is never
    // destroyed, so only tests' systems can wait here.
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // None for an empty path. A path already registered (compared without
    // regard to case) gives a duplicate of that sound. Otherwise a new sound
    // of `category` (0 or 1), loaded and then registered; it is returned even
    // when loading failed, and is then silent.
    Sound* createSound(const std::string& path, int category);
    Sound* findSound(const std::string& name);
    // Destroys a registered sound; an unregistered one is left alone.
    void destroySound(Sound* sound);
    // Sets the level of a category (0 .. kCategories − 1) and applies it to
    // every registered sound at once.
    void setMasterVolume(float level, int category);
    float masterLevel(int category) const;
    // One pass of the streaming thread: update() on every registered sound
    // that is being streamed.
    void streamPass();
    // Starts the thread that runs streamPass() every 250 ms, unless there is
    // one; `begin` runs first on the new thread. False when none runs.
    bool startStreaming(std::function<void()> begin = {});
    // Ends the streaming thread, destroys every sound, releases the device.
    // When the thread does not end within `stallWait` (a pass stuck in a
    // device call), it is left running and nothing else is done: the sounds,
    // the registry and the device stay as they are. False then; it may be
    // called again later.
    bool shutdown();
    // Takes `hold` (a lock on `lock`) for a step of the program's end: waits
    // at most `stallWait`, not at all once a pass has been found stuck.
    bool lockForEnd(std::unique_lock<SoundLock>& hold);

    // Takes the first empty entry, else appends; the registry's capacity grows
    // by half when full (100, 150, 225, ...). Entries are only ever emptied.
    void registerSound(Sound* sound);
    void unregisterSound(Sound* sound);
    // Number of entries in use or emptied; never shrinks.
    size_t registryCount() const { return registry_.size(); }
    size_t registryCapacity() const { return registry_.capacity(); }

    SoundLock lock;
    void* window = nullptr;
    std::unique_ptr<SoundDevice> device;
    std::unique_ptr<StreamThread> streamThread;
    // How long the end of the program waits for a streaming pass.
    std::chrono::milliseconds stallWait{3000};

private:
    std::vector<Sound*> registry_;
    float masterLevel_[kCategories] = {0.0f, 0.0f, 0.0f};
    // A wait for the streaming thread or for `lock` has run out.
    std::atomic<bool> stalled_{false};
};

// The program-wide sound system. It is never destroyed; at the program's end
// it is shut down (shutdown()) after the music slot has released its sound.
SoundSystem& soundSystem();
