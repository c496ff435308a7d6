// The sound implementation. A sound with at most kStaticSoundLimit PCM bytes
// in category 0 is copied once into a static buffer; any other is streamed
// through a ring that the streaming thread refills from the sound's source.
// Every operation holds the system's lock, so a refill never overlaps a
// change made by the user-interface thread.
#pragma once

#include "Sound.h"
#include "SoundDevice.h"
#include "SoundSource.h"

#include <memory>

class SoundPlayer : public Sound {
public:
    using Sound::Sound;
    ~SoundPlayer() override;

    // Creates and fills the buffer. An unusable file is reported through the
    // device and leaves the sound silent, as does a buffer the device cannot
    // create or lock.
    void load() override;
    void release() override;
    void play(uint32_t loop) override;
    void stop() override;
    // Stops and rewinds: a later play() starts from the beginning.
    void reset() override;
    void setVolume(float level) override;
    void setFrequency(float ratio) override;
    void setPan(float pan) override;
    // A registered copy: a second independent stream of the same file for a
    // streamed sound, a buffer sharing this one's memory for a static one.
    Sound* duplicate() override;
    float frequency() override;
    float volume() override;
    float pan() override;
    bool isPlaying() override;
    void update() override;

    bool hasBuffer() const { return buffer_ != nullptr; }
    bool hasSource() const { return source_ != nullptr; }
    // PCM bytes written into the buffer since the last load or reset.
    uint64_t bytesWritten() const { return bytesWritten_; }

private:
    // Fills both parts of a locked region from the source; whatever the
    // source does not deliver becomes silence.
    void fill(const LockedRegion& region);
    bool refillWholeRing();

    std::unique_ptr<SoundBuffer> buffer_;
    std::unique_ptr<SoundSource> source_;
    uint64_t bytesWritten_ = 0;
    uint32_t ringBytes_ = 0;
    // The ring was filled from the start (load or reset) and not refilled
    // since, with this loop flag.
    bool ringFresh_ = false;
    bool ringLoops_ = false;
};
