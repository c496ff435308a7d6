/*
 * Keeps the registry of live sounds behind one recursive lock, which is taken by each registry
 * change, each master-level change and each streaming pass. createSound loads a new player before
 * registering it. destroySound and the Sound destructor empty entries rather than erase them, so
 * indices stay valid while a pass walks them. shutdown stops the streaming thread, takes the lock
 * through lockForEnd, destroys every sound and then releases the device. Once a timed wait has
 * failed, stalled_ makes later end steps not wait.
 */
#include "SoundSystem.h"

#include "Sound.h"
#include "SoundPlayer.h"

namespace {

using Guard = std::lock_guard<SoundLock>;

constexpr size_t kInitialCapacity = 100;
constexpr std::chrono::milliseconds kRefillPeriod{250};

// ASCII letters compare without regard to case, every other byte must match exactly, and the
// lengths must agree: "a.wav" matches "A.WAV" but not "a.wave".
bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

Sound::~Sound()
{
    // Takes the lock, so it waits for a running pass, and empties the entry so that no later pass
    // or lookup reaches this sound.
    system_.unregisterSound(this);
}

SoundSystem::SoundSystem()
{
    registry_.reserve(kInitialCapacity);
}

SoundSystem::~SoundSystem()
{
    if (shutdown())
        return;
    // Freeing this object under a pass that is still running would be worse
    // than waiting for it.
    while (streamThread && !streamThread->stop(std::chrono::seconds(1))) {
    }
    // With the thread gone no pass can hold the lock, so the stall mark is cleared and the second
    // shutdown waits normally again.
    streamThread.reset();
    stalled_ = false;
    shutdown();
}

void SoundSystem::registerSound(Sound* sound)
{
    Guard guard(lock);
    // Reuses the first emptied entry, so the registry grows only when every entry is in use.
    for (Sound*& entry : registry_) {
        if (entry == nullptr) {
            entry = sound;
            return;
        }
    }
    if (registry_.size() == registry_.capacity())
        registry_.reserve(registry_.capacity() + registry_.capacity() / 2);
    registry_.push_back(sound);
}

void SoundSystem::unregisterSound(Sound* sound)
{
    Guard guard(lock);
    for (Sound*& entry : registry_)
        if (entry == sound)
            entry = nullptr;
}

Sound* SoundSystem::findSound(const std::string& name)
{
    Guard guard(lock);
    for (Sound* entry : registry_)
        if (entry != nullptr && sameName(entry->name, name))
            return entry;
    return nullptr;
}

Sound* SoundSystem::createSound(const std::string& path, int category)
{
    if (path.empty())
        return nullptr;
    // The path doubles as the name, so a second request for the same file, in any letter case,
    // gets a duplicate instead of a new load.
    if (Sound* existing = findSound(path))
        return existing->duplicate();
    auto* sound = new SoundPlayer(*this);
    sound->fileName = path;
    sound->name = path;
    sound->flags = (static_cast<uint32_t>(category) << Sound::kCategoryShift) & Sound::kCategoryMask;
    // Not yet reachable by the streaming thread: loaded before it is
    // registered.
    sound->load();
    registerSound(sound);
    return sound;
}

void SoundSystem::destroySound(Sound* sound)
{
    if (sound == nullptr)
        return;
    {
        Guard guard(lock);
        bool found = false;
        for (Sound*& entry : registry_) {
            if (entry == sound) {
                entry = nullptr;
                found = true;
            }
        }
        if (!found)
            return;
    }
    // Deleted outside the lock. The Sound destructor then unregisters again and finds nothing left
    // to empty.
    delete sound;
}

void SoundSystem::setMasterVolume(float level, int category)
{
    if (category < 0 || category >= kCategories)
        return;
    Guard guard(lock);
    masterLevel_[category] = level;
    for (size_t i = registry_.size(); i-- > 0;)
        if (registry_[i] != nullptr)
            registry_[i]->setVolume(registry_[i]->level);
}

float SoundSystem::masterLevel(int category) const
{
    if (category < 0 || category >= kCategories)
        return 0.0f;
    return masterLevel_[category];
}

void SoundSystem::streamPass()
{
    Guard guard(lock);
    for (size_t i = 0; i < registry_.size(); ++i) {
        Sound* sound = registry_[i];
        if (sound != nullptr && sound->streaming())
            sound->update();
    }
}

bool SoundSystem::startStreaming(std::function<void()> begin)
{
    if (!streamThread) {
        // The pass captures this, so the system must outlive the thread. A thread that failed to
        // start is dropped and false is returned.
        auto thread = std::make_unique<StreamThread>([this] { streamPass(); }, kRefillPeriod, std::move(begin));
        if (thread->running())
            streamThread = std::move(thread);
    }
    return streamThread != nullptr;
}

bool SoundSystem::lockForEnd(std::unique_lock<SoundLock>& hold)
{
    // After one failed wait only try_lock is used, so later end steps return at once instead of
    // each waiting stallWait.
    const bool taken = stalled_ ? hold.try_lock() : hold.try_lock_for(stallWait);
    stalled_ = !taken;
    return taken;
}

bool SoundSystem::shutdown()
{
    if (streamThread) {
        // No wait once stalled. A failed stop marks the stall and leaves the sounds, the registry
        // and the device untouched.
        if (!streamThread->stop(stalled_ ? std::chrono::milliseconds(0) : stallWait)) {
            stalled_ = true;
            return false;
        }
        streamThread.reset();
    }
    // Free once the thread has ended, unless another thread of the caller's
    // holds it; the end does not wait for that without bound either.
    std::unique_lock<SoundLock> hold(lock, std::defer_lock);
    if (!lockForEnd(hold))
        return false;
    // Walks backward and bounds-checks each index, as each destroySound re-enters the registry
    // under the same recursive lock.
    for (size_t i = registry_.size(); i-- > 0;)
        destroySound(i < registry_.size() ? registry_[i] : nullptr);
    device.reset();
    return true;
}

SoundSystem& soundSystem()
{
    // Never destroyed: a streaming pass left running at the end may still use
    // it. The teardown exists before the music slot (whose construction calls
    // here) does, so it runs after the slot has released its sound.
    static SoundSystem* const system = new SoundSystem;
    static struct Teardown {
        ~Teardown() { system->shutdown(); }
    } teardown;
    return *system;
}

void setMasterVolume(float level, int category)
{
    soundSystem().setMasterVolume(level, category);
}

Sound* createSound(const std::string& path, int category)
{
    return soundSystem().createSound(path, category);
}

Sound* findSound(const std::string& name)
{
    return soundSystem().findSound(name);
}

void destroySound(Sound* sound)
{
    soundSystem().destroySound(sound);
}
