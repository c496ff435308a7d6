// The sound system: the device, the registry of live sounds, the master
// level per category and the streaming thread. The program has one
// (soundSystem()); tests make their own around a device of their own.
//
// Two threads use it: the user-interface thread (everything but update())
// and the streaming thread (streamPass()). `lock` is held by every streaming
// pass and by every change of a sound or of the registry, so the two never
// overlap. It is recursive: a pass may reset the sound it refills.
#pragma once

#include "SoundDevice.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Sound;

// The background thread that runs streamPass() every 250 ms; destroying it
// ends the thread and waits for it.
class StreamThread {
public:
    StreamThread() = default;
    virtual ~StreamThread() = default;
    StreamThread(const StreamThread&) = delete;
    StreamThread& operator=(const StreamThread&) = delete;
};

class SoundSystem {
public:
    static constexpr int kCategories = 3;

    SoundSystem();
    // Ends the streaming thread, then destroys every sound and the device.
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
    // Ends the streaming thread, destroys every sound, releases the device.
    void shutdown();

    // Takes the first empty entry, else appends; the registry's capacity grows
    // by half when full (100, 150, 225, ...). Entries are only ever emptied.
    void registerSound(Sound* sound);
    void unregisterSound(Sound* sound);
    // Number of entries in use or emptied; never shrinks.
    size_t registryCount() const { return registry_.size(); }
    size_t registryCapacity() const { return registry_.capacity(); }

    std::recursive_mutex lock;
    void* window = nullptr;
    std::unique_ptr<SoundDevice> device;
    std::unique_ptr<StreamThread> streamThread;

private:
    std::vector<Sound*> registry_;
    float masterLevel_[kCategories] = {0.0f, 0.0f, 0.0f};
};

// The program-wide sound system.
SoundSystem& soundSystem();
