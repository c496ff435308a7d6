// Buffered reading of a file with repositioning, as the WAVE source needs it.
// On Windows this is winmm's multimedia file I/O reading straight from its own
// I/O buffer; elsewhere the C library's streams.
#pragma once

#include <cstdint>
#include <memory>

class WaveFile {
public:
    WaveFile() = default;
    virtual ~WaveFile() = default; // closes the file
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // Length of the file in bytes, taken when it was opened.
    virtual uint32_t size() const = 0;
    virtual bool seek(uint32_t offset) = 0;
    // Copies up to `length` bytes from the current position and returns how
    // many; fewer at the end of the file or after a read error.
    virtual uint32_t read(uint8_t* buffer, uint32_t length) = 0;
};

// The file opened for reading; none when it cannot be opened or is too large
// for 32-bit offsets.
std::unique_ptr<WaveFile> openWaveFile(const char* path);
