// RIFF/WAVE files: PCM taken from the "data" chunk as it is stored, described
// by the "fmt " chunk. No loop: at the end of the data a read returns fewer
// bytes than asked, never starting again.
#pragma once

#include "SoundSource.h"
#include "WaveFile.h"

class WaveSource : public SoundSource {
public:
    ~WaveSource() override;

    // 0 on success, 1 when the file cannot be opened, 2 when it is not a
    // RIFF "WAVE" form with a "fmt " chunk of at least 16 bytes, a non-zero
    // block size and a "data" chunk. A data chunk claiming more bytes than the file holds is cut to
    // what is there, in whole sample frames.
    int open(const char* path) override;
    void rewind() override;
    int read(uint8_t* buffer, int32_t length, uint32_t loop) override;
    int close(int code) override;

private:
    std::unique_ptr<WaveFile> file_;
    uint32_t dataOffset_ = 0;
    uint32_t dataBytes_ = 0;
};
