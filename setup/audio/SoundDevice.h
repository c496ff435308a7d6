// What the player needs of the sound device and its secondary buffers. The
// DirectSound implementation lives in DirectSoundWin32.cpp.
#pragma once

#include "PcmFormat.h"

#include <cstdint>
#include <memory>
#include <string>

// A locked region of a buffer: two parts when it wraps around the buffer's
// end, else the second part is empty.
struct LockedRegion {
    uint8_t* first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t* second = nullptr;
    uint32_t secondBytes = 0;
};

// One secondary buffer; destroying it stops and releases it.
class SoundBuffer {
public:
    SoundBuffer() = default;
    virtual ~SoundBuffer() = default;
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    virtual bool lock(uint32_t offset, uint32_t bytes, LockedRegion& region) = 0;
    virtual void unlock(const LockedRegion& region) = 0;
    // The play cursor; the write cursor is not needed.
    virtual bool playCursor(uint32_t& position) = 0;
    virtual void play(bool looping) = 0;
    virtual void stop() = 0;
    virtual void setPosition(uint32_t position) = 0;
    virtual bool isPlaying() = 0;
    // Restores the buffer's memory if the device lost it; its contents are
    // not written again.
    virtual void restoreIfLost() = 0;
    // Attenuation in hundredths of a decibel, -10000 .. 0.
    virtual void setVolume(int32_t attenuation) = 0;
    virtual bool volume(int32_t& attenuation) = 0;
    // -10000 (left only) .. 10000 (right only).
    virtual void setPan(int32_t pan) = 0;
    virtual bool pan(int32_t& pan) = 0;
    virtual void setFrequency(uint32_t hertz) = 0;
    virtual bool frequency(uint32_t& hertz) = 0;
};

class SoundDevice {
public:
    SoundDevice() = default;
    virtual ~SoundDevice() = default;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // A buffer of `bytes` bytes in `format` with volume, pan and frequency
    // control. `streamed`: a ring that the player refills, whose play cursor
    // must be exact; otherwise a static buffer filled once. None on failure.
    virtual std::unique_ptr<SoundBuffer> createBuffer(const PcmFormat& format, uint32_t bytes, bool streamed) = 0;
    // A second buffer sharing the original's memory; none on failure.
    virtual std::unique_ptr<SoundBuffer> duplicateBuffer(SoundBuffer& original) = 0;
    // Tells the user that a sound file cannot be played.
    virtual void reportBadFile(const std::string& path) = 0;
};
