// A holder of one sound with a fixed loop flag. The program's one slot,
// musicSlot, holds the background music.
#pragma once

#include <cstdint>
#include <string>

class Sound;
class SoundSystem;

class SoundSlot {
public:
    explicit SoundSlot(SoundSystem& system);
    // Releases the sound.
    ~SoundSlot();
    SoundSlot(const SoundSlot&) = delete;
    SoundSlot& operator=(const SoundSlot&) = delete;

    // False, leaving the slot as it is, when no file exists at `path`.
    // Otherwise the sound held so far is released and the slot holds a new
    // sound of category 0 for `path` (silent when the file cannot be played).
    bool load(const std::string& path, bool loop);
    void play();
    // Neither waits more than the system's `stallWait` for a streaming pass;
    // when that runs out the sound is left as it is (release() still empties
    // the slot, and the sound stays with the system).
    void reset();
    void release();

    Sound* sound = nullptr;
    uint8_t loop = 0;

private:
    SoundSystem& system_;
};

extern SoundSlot musicSlot;
