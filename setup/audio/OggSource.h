// Ogg Vorbis files decoded through vorbisfile into little-endian 16-bit
// signed PCM, straight into the memory each read is given. A chained file is
// measured and described by its first logical bitstream only.
#pragma once

#include "SoundSource.h"

#include <cstdio>
#include <memory>

struct OggVorbis_File;

class OggSource : public SoundSource {
public:
    OggSource();
    ~OggSource() override;

    // 0 on success, 1 when the file cannot be opened, 2 when it is not Ogg
    // Vorbis or its length does not fit the 32-bit byte count.
    int open(const char* path) override;
    void rewind() override;
    // At the end of the sound: with `loop` the start follows in the same call;
    // without it the rest of the region is filled with silence, which the
    // result does not count. Data that ends early or cannot be decoded counts
    // as the end of the sound.
    int read(uint8_t* buffer, int32_t length, uint32_t loop) override;
    int close(int code) override;

private:
    std::unique_ptr<OggVorbis_File> decoder_;
    FILE* fileHandle_ = nullptr;
    bool decoderOpen_ = false;
};
