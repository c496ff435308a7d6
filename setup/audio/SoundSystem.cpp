#include "SoundSystem.h"

#include "Sound.h"
#include "SoundPlayer.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr size_t kInitialCapacity = 100;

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
    system_.unregisterSound(this);
}

SoundSystem::SoundSystem()
{
    registry_.reserve(kInitialCapacity);
}

SoundSystem::~SoundSystem()
{
    shutdown();
}

void SoundSystem::registerSound(Sound* sound)
{
    Guard guard(lock);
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

void SoundSystem::shutdown()
{
    streamThread.reset();
    for (size_t i = registryCount(); i-- > 0;) {
        Sound* sound = nullptr;
        {
            Guard guard(lock);
            sound = i < registry_.size() ? registry_[i] : nullptr;
        }
        destroySound(sound);
    }
    Guard guard(lock);
    device.reset();
}

SoundSystem& soundSystem()
{
    static SoundSystem system;
    return system;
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
