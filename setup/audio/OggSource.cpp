/*
 * Decodes an Ogg Vorbis file into 16-bit PCM through vorbisfile. open() takes a stdio file, hands
 * it to ov_open and derives pcmFormat and totalBytes from the first logical bitstream. read()
 * pulls decoded frames into the caller's memory and tracks readPosition against totalBytes.
 * close() lets go of the decoder, or only the bare file, depending on decoderOpen_, which is set
 * only once ov_open succeeds. Before a successful open, read() returns 0 and fills the whole
 * region with silence.
 */
#include "OggSource.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <limits>

namespace {

// Holes (lost pages) are skipped; a file made of little else ends the pass.
constexpr int kMaxHolesPerRead = 64;

} // namespace

OggSource::OggSource() = default;

OggSource::~OggSource()
{
    // Releases whatever is still open; the returned code is ignored here.
    close(0);
}

int OggSource::open(const char* path)
{
    // Opening a source again first releases the earlier decoder and file.
    close(1);
    fileHandle_ = std::fopen(path, "rb");
    if (fileHandle_ == nullptr)
        return 1;
    decoder_ = std::make_unique<OggVorbis_File>();
    std::memset(decoder_.get(), 0, sizeof(OggVorbis_File));
    // decoderOpen_ is still false here, so close() closes the file itself.
    if (ov_open(fileHandle_, decoder_.get(), nullptr, 0) < 0)
        return close(2);
    decoderOpen_ = true;

    const vorbis_info* info = ov_info(decoder_.get(), 0);
    const ogg_int64_t samples = ov_pcm_total(decoder_.get(), 0);
    // Limiting channels to 1 .. 255 keeps blockAlign (2 × channels) within 16 bits; a negative
    // total is vorbisfile's error result.
    if (info == nullptr || info->channels <= 0 || info->channels > 255 || info->rate <= 0 || samples < 0)
        return close(2);
    const uint64_t channels = static_cast<uint64_t>(info->channels);
    const uint64_t rate = static_cast<uint64_t>(info->rate);
    // Two bytes per sample and channel: 60 s of 44,100 Hz stereo is 2,646,000 samples × 2 × 2 =
    // 10,584,000 bytes. The 32-bit limit allows about 6.7 hours of that format.
    const uint64_t bytes = static_cast<uint64_t>(samples) * channels * 2;
    if (bytes > std::numeric_limits<uint32_t>::max() || rate * channels * 2 > std::numeric_limits<uint32_t>::max())
        return close(2);

    // With stereo, blockAlign is 4 and avgBytesPerSec at 44,100 Hz is 176,400.
    pcmFormat = PcmFormat();
    pcmFormat.formatTag = kFormatPcm;
    pcmFormat.channels = static_cast<uint16_t>(channels);
    pcmFormat.samplesPerSec = static_cast<uint32_t>(rate);
    pcmFormat.blockAlign = static_cast<uint16_t>(2 * channels);
    pcmFormat.bitsPerSample = 16;
    pcmFormat.avgBytesPerSec = static_cast<uint32_t>(rate * channels * 2);
    pcmFormat.extraSize = 0;
    totalBytes = static_cast<uint32_t>(bytes);
    // Each successful open starts reading at the first sample with readPosition 0.
    rewind();
    return 0;
}

void OggSource::rewind()
{
    readPosition = 0;
    if (decoderOpen_)
        ov_pcm_seek(decoder_.get(), 0);
}

int OggSource::read(uint8_t* buffer, int32_t length, uint32_t loop)
{
    if (length <= 0)
        return 0;
    // An unopened source has blockAlign 0; using 1 then avoids a modulo by zero below.
    const uint32_t frame = pcmFormat.blockAlign != 0 ? pcmFormat.blockAlign : 1;
    uint32_t got = 0;
    bool rewoundWithoutData = false; // a second empty pass after a restart ends the call
    int holes = 0;
    while (decoderOpen_ && got < static_cast<uint32_t>(length)) {
        // With loop, the end of the data rewinds once per empty pass. rewoundWithoutData and the
        // totalBytes check stop endless rewinding when nothing can be decoded.
        if (readPosition >= totalBytes) {
            if (loop != 0 && totalBytes != 0 && !rewoundWithoutData) {
                rewind();
                rewoundWithoutData = true;
                continue;
            }
            break;
        }
        uint32_t wanted = static_cast<uint32_t>(length) - got;
        if (wanted > totalBytes - readPosition)
            wanted = totalBytes - readPosition;
        // Example: length 1002, 10,000 bytes left, stereo frame 4 gives 1000. On the next pass the
        // 2 remaining bytes round down to 0 and end the loop; the memset then zeroes them.
        wanted -= wanted % frame; // vorbisfile hands out whole sample frames only
        if (wanted == 0)
            break;
        int bitstream = 0;
        // Arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples; fewer than `wanted`
        // bytes may come back.
        const long r = ov_read(decoder_.get(), reinterpret_cast<char*>(buffer + got), static_cast<int>(wanted), 0, 2, 1,
                               &bitstream);
        // Past 64 holes in one call, the hole is treated like any other negative result and ends
        // the pass.
        if (r == OV_HOLE && ++holes <= kMaxHolesPerRead)
            continue;
        if (r <= 0) {
            readPosition = totalBytes; // the data ended before its stated length
            continue;
        }
        // Real data clears rewoundWithoutData, so a later end may rewind again.
        got += static_cast<uint32_t>(r);
        readPosition += static_cast<uint32_t>(r);
        rewoundWithoutData = false;
    }
    // The silent tail is not counted in the result.
    std::memset(buffer + got, 0, static_cast<size_t>(length) - got);
    return static_cast<int>(got);
}

int OggSource::close(int code)
{
    if (decoderOpen_) {
        ov_clear(decoder_.get()); // closes fileHandle_ through the callback ov_open installed
        decoderOpen_ = false;
    } else if (fileHandle_ != nullptr) {
        std::fclose(fileHandle_); // a failed ov_open has let go of the file
    }
    fileHandle_ = nullptr;
    // Frees the decoder struct only after ov_clear has finished with it.
    decoder_.reset();
    return code;
}
