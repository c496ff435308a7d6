// A playable sound. The base class gives every operation a harmless default;
// SoundPlayer is the implementation. Sounds live in their SoundSystem's
// registry, which destroys them (destroySound).
#pragma once

#include <cstdint>
#include <string>

class SoundSystem;

class Sound {
public:
    // Bits of `flags`.
    static constexpr uint32_t kPlaying = 1u << 0;
    static constexpr uint32_t kLooping = 1u << 1;
    static constexpr uint32_t kCategoryShift = 3;
    static constexpr uint32_t kCategoryMask = 3u << kCategoryShift;
    // The streaming thread refills this sound.
    static constexpr uint32_t kStreaming = 1u << 5;

    explicit Sound(SoundSystem& system) : system_(system) {}
    // Empties the sound's registry entry.
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    virtual void load() {}
    virtual void release() {}
    // Bit 0 of `loop` is the looping flag.
    virtual void play(uint32_t) {}
    virtual void stop() {}
    virtual void reset() {}
    virtual void setVolume(float) {}
    virtual void setFrequency(float) {}
    virtual void setPan(float) {}
    virtual Sound* duplicate() { return this; }
    virtual float frequency() { return 0.0f; }
    virtual float volume() { return level; }
    virtual float pan() { return panPosition; }
    virtual bool isPlaying() { return false; }
    // Refills a streamed sound; called by the streaming thread only.
    virtual void update() {}

    int category() const { return static_cast<int>((flags & kCategoryMask) >> kCategoryShift); }
    bool looping() const { return (flags & kLooping) != 0; }
    bool streaming() const { return (flags & kStreaming) != 0; }

    // The path load() opens.
    std::string fileName;
    // Registry key, compared without regard to case.
    std::string name;
    float level = 1.0f;
    float panPosition = 0.0f;
    uint32_t flags = 0;

protected:
    void setFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

    SoundSystem& system_;
};
