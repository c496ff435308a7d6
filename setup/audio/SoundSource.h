// A sound source turns one sound file into raw PCM bytes and hands them out on
// demand. The creator owns the source and destroys it through the virtual
// destructor. Order of use: open(path); on success any number of read() and
// rewind(); close() or the destructor at the end. A source is used by one
// thread at a time and holds no locks.
#pragma once

#include "PcmFormat.h"

#include <cstdint>
#include <memory>
#include <string>

class SoundSource {
public:
    SoundSource() = default;
    virtual ~SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // 0 on success; 1 when the file cannot be opened, 2 when its content
    // cannot be decoded. After a failure no file stays open.
    virtual int open(const char* path);
    // Back to the first PCM byte; readPosition becomes 0.
    virtual void rewind() {}
    // Writes at most `length` PCM bytes to `buffer` and returns how many it
    // wrote. `loop` non-zero asks a source that can to continue from its start
    // at the end of the sound.
    virtual int read(uint8_t* buffer, int32_t length, uint32_t loop);
    // Releases the file; returns `code` unchanged.
    virtual int close(int code) { return code; }

    PcmFormat pcmFormat;
    // PCM bytes in one pass through the sound.
    uint32_t totalBytes = 0;
    // PCM bytes handed out since the last rewind().
    uint32_t readPosition = 0;
};

// A new, unopened source chosen by the text after the last '.' of `path`,
// compared without regard to case: "wav" gives a WAVE source, "ogg" an Ogg
// Vorbis source. Anything else, no dot, or a path shorter than three
// characters gives none.
std::unique_ptr<SoundSource> createSoundSource(const std::string& path);
