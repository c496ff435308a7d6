/*
 * Opens a RIFF/WAVE file through WaveFile, locates its format and data chunks, then reads the PCM
 * sequentially from the data chunk. open fills pcmFormat and the data bounds. rewind then seeks to
 * the data and resets readPosition and totalBytes. read stops at totalBytes even when the file
 * goes on.
 */
#include "WaveSource.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool readAt(WaveFile& file, uint64_t offset, uint8_t* out, uint32_t length)
{
    // A read counts only when every requested byte arrives. A short read means the file is
    // truncated there.
    return file.seek(static_cast<uint32_t>(offset)) && file.read(out, length) == length;
}

struct WaveLayout {
    PcmFormat format;
    uint32_t dataOffset = 0;
    uint32_t dataBytes = 0;
};

// Walks the chunks of the RIFF form, every size checked against the bytes the
// file really holds. The RIFF size may overstate the file (a truncated copy);
// the chunks are then searched in what is there.
bool findWaveChunks(WaveFile& file, WaveLayout& layout)
{
    uint8_t header[12];
    if (file.size() < sizeof header || !readAt(file, 0, header, sizeof header))
        return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    // The 8 covers the RIFF id and size fields. A RIFF size of 1000 in a 600-byte file gives an
    // end of 600.
    const uint64_t end = std::min<uint64_t>(8ull + le32(header + 4), file.size());

    bool haveFormat = false;
    bool haveData = false;
    uint64_t position = 12;
    while (!(haveFormat && haveData) && position + 8 <= end) {
        uint8_t chunk[8];
        if (!readAt(file, position, chunk, sizeof chunk))
            return false;
        const uint32_t chunkSize = le32(chunk + 4);
        const uint64_t body = position + 8;
        const uint64_t available = end - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            uint8_t f[16];
            // Only the first 16 bytes of "fmt " are read. Anything beyond them is ignored, and
            // extraSize is set to 0.
            if (chunkSize < sizeof f || available < sizeof f || !readAt(file, body, f, sizeof f))
                return false;
            layout.format.formatTag = le16(f);
            layout.format.channels = le16(f + 2);
            layout.format.samplesPerSec = le32(f + 4);
            layout.format.avgBytesPerSec = le32(f + 8);
            layout.format.blockAlign = le16(f + 12);
            layout.format.bitsPerSample = le16(f + 14);
            layout.format.extraSize = 0;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            layout.dataOffset = static_cast<uint32_t>(body);
            // A data size beyond the end is cut to what is there: size 5000 with 3000 bytes left
            // gives 3000.
            layout.dataBytes = static_cast<uint32_t>(std::min<uint64_t>(chunkSize, available));
            haveData = true;
        }
        // An odd size adds a pad byte, so size 17 advances 8 + 18 = 26. The 64-bit position cannot
        // wrap, so a huge size just ends the loop.
        position = body + chunkSize + (chunkSize & 1u); // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData || layout.format.blockAlign == 0)
        return false;
    // Drops a trailing partial frame: 3000 bytes with blockAlign 7 become 2996.
    layout.dataBytes -= layout.dataBytes % layout.format.blockAlign;
    return true;
}

} // namespace

WaveSource::~WaveSource()
{
    close(0);
}

int WaveSource::open(const char* path)
{
    // Any earlier file is closed first, so after a failed open read returns 0.
    close(0);
    file_ = openWaveFile(path);
    if (!file_)
        return 1;
    WaveLayout layout;
    if (!findWaveChunks(*file_, layout))
        return close(2);
    pcmFormat = layout.format;
    dataOffset_ = layout.dataOffset;
    dataBytes_ = layout.dataBytes;
    rewind();
    return 0;
}

void WaveSource::rewind()
{
    if (!file_)
        return;
    file_->seek(dataOffset_);
    readPosition = 0;
    totalBytes = dataBytes_;
}

int WaveSource::read(uint8_t* buffer, int32_t length, uint32_t)
{
    if (!file_ || length <= 0 || readPosition >= totalBytes)
        return 0;
    // Asks for at most the bytes left in the data chunk. The loop argument is ignored.
    const uint32_t wanted = std::min(static_cast<uint32_t>(length), totalBytes - readPosition);
    const uint32_t got = file_->read(buffer, wanted);
    readPosition += got;
    return static_cast<int>(got);
}

int WaveSource::close(int code)
{
    file_.reset();
    return code;
}
