// The source factory and the WAVE source, on files written by sox and on
// damaged variants of them.
#include "AudioTestSupport.h"

#include "SoundSource.h"
#include "WaveSource.h"
#ifdef KFR_HAVE_VORBIS
#include "OggSource.h"
#endif

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Collects the whole stream by calling read with step-sized requests until it returns zero or a
// negative count. The buffer is exactly step bytes, so any read that writes past the requested
// size would overrun it.
std::string readAll(SoundSource& source, int32_t step)
{
    std::string out;
    std::vector<uint8_t> buffer(static_cast<size_t>(step));
    int n;
    while ((n = source.read(buffer.data(), step, 0)) > 0)
        out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    return out;
}

// sox's 44-byte header split into its "fmt " body and its data.
struct SoxWave {
    // The 16-byte "fmt " body: it starts at offset 20, after the 12-byte RIFF header and the
    // 8-byte chunk header.
    std::string format;
    // Everything from offset 44 onward, which is 20 + 16 + 8, the start of sox's data body.
    std::string data;
};

SoxWave soxWave(const std::string& name)
{
    std::string bytes = readBytes(fixture(name));
    // Both parts assume sox's fixed 44-byte layout, so the fixtures must be plain PCM files with
    // no other chunks.
    return {bytes.substr(20, 16), bytes.substr(44)};
}

} // namespace

TEST(SoundSourceFactory, ChoosesByTheLastExtensionOnly)
{
    struct Case {
        const char* path;
        const char* kind;
    };
    // Only the text after the final dot counts, and case is ignored. A dot inside a directory name
    // or an extension with extra letters gives neither a WAVE nor an Ogg source.
    const Case cases[] = {
        {"MUSIC.OGG", "ogg"}, {"music.Ogg", "ogg"},   {"x.wav.ogg", "ogg"}, {"C:\\Temp\\Back.ogg", "ogg"},
        {"tone.WAV", "wav"},  {"x.ogg.wav", "wav"},   {"music.mp3", ""},    {"music", ""},
        {"a.b", ""},          {"og", ""},             {"", ""},             {"music.oggx", ""},
        {"dir.ogg\\music", ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SoundSource> source = createSoundSource(c.path);
        std::string kind;
        if (dynamic_cast<WaveSource*>(source.get()) != nullptr)
            kind = "wav";
#ifdef KFR_HAVE_VORBIS
        if (dynamic_cast<OggSource*>(source.get()) != nullptr)
            kind = "ogg";
#endif
        EXPECT_EQ(c.kind, kind) << c.path;
        if (source) {
            // A source returned by the factory has not opened anything yet, so its size must still
            // be zero.
            EXPECT_EQ(0u, source->totalBytes) << "unopened";
        }
    }
}

TEST(WaveSource, ReadsSoxFilesAsSoxDecodesThem)
{
    struct Case {
        const char* name;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    // Each sox fixture has a matching .raw file that holds the sample bytes exactly as sox decodes
    // them.
    for (const Case& c : {Case{"stereo16", 2, 22050, 16}, Case{"mono8", 1, 8000, 8}}) {
        WaveSource source;
        ASSERT_EQ(0, source.open(fixture(std::string(c.name) + ".wav").c_str())) << c.name;
        EXPECT_EQ(kFormatPcm, source.pcmFormat.formatTag);
        EXPECT_EQ(c.channels, source.pcmFormat.channels);
        EXPECT_EQ(c.rate, source.pcmFormat.samplesPerSec);
        EXPECT_EQ(c.bits, source.pcmFormat.bitsPerSample);
        EXPECT_EQ(c.channels * c.bits / 8, source.pcmFormat.blockAlign);
        EXPECT_EQ(c.rate * source.pcmFormat.blockAlign, source.pcmFormat.avgBytesPerSec);
        EXPECT_EQ(0, source.pcmFormat.extraSize);

        const std::string expected = readBytes(fixture(std::string(c.name) + ".raw"));
        EXPECT_EQ(expected.size(), source.totalBytes);
        // Steps that do not divide mmio's buffer, so reads cross its refills.
        EXPECT_EQ(expected, readAll(source, 3001)) << c.name;
        // After a full read, the position sits exactly at the end of the data.
        EXPECT_EQ(source.totalBytes, source.readPosition);

        // Rewinding must restore both the position and the content, so a second pass with a much
        // larger step returns the same bytes.
        source.rewind();
        EXPECT_EQ(0u, source.readPosition);
        EXPECT_EQ(expected, readAll(source, 65536)) << c.name << " after rewind";
    }
}

TEST(WaveSource, ReadNearTheEndReturnsOnlyWhatIsLeftAndWritesNothingBeyond)
{
    const SoxWave wave = soxWave("mono8.wav");
    ScratchSoundFile file(riff(chunk("fmt ", wave.format) + chunk("data", wave.data)), "wav");
    WaveSource source;
    ASSERT_EQ(0, source.open(file.path().c_str()));
    // The 0xA5 fill is a sentinel. Any byte still holding it after the read was never written.
    std::vector<uint8_t> buffer(wave.data.size() + 100, 0xA5);
    ASSERT_EQ(100, source.read(buffer.data(), 100, 0));
    // This request asks for 100 bytes more than the whole data, but only the size minus 100
    // already read may come back.
    EXPECT_EQ(static_cast<int>(wave.data.size() - 100), source.read(buffer.data(), static_cast<int32_t>(buffer.size()), 0xFFFFFFFF));
    EXPECT_EQ(0, std::memcmp(buffer.data(), wave.data.data() + 100, wave.data.size() - 100));
    for (size_t i = wave.data.size() - 100; i < buffer.size(); ++i)
        ASSERT_EQ(0xA5, buffer[i]) << "byte " << i << " written beyond the data";
    EXPECT_EQ(0, source.read(buffer.data(), 10, 0xFFFFFFFF)) << "no loop: nothing after the end";
    // A zero-byte request returns zero and does not fail.
    EXPECT_EQ(0, source.read(buffer.data(), 0, 0));
}

TEST(WaveSource, FindsItsChunksAroundOthersAndCutsOverstatedSizes)
{
    const SoxWave wave = soxWave("stereo16.wav");
    const std::string fmt = chunk("fmt ", wave.format);
    const std::string data = chunk("data", wave.data);
    struct Case {
        const char* what;
        std::string bytes;
        size_t dataBytes;
    };
    std::string truncated = riff(fmt + data);
    // The data chunk is last, so cutting 1001 bytes shortens only the data. The expected size
    // rounds down to whole 4-byte frames, so 8999 remaining bytes would give 8996.
    truncated.resize(truncated.size() - 1001); // a copy cut short inside the data
    std::string overstatedRiff = riff(fmt + data);
    // Offset 4 is the RIFF size field. The data size must still come from the data chunk and the
    // real file length.
    overstatedRiff.replace(4, 4, le32(0x7FFFFFF0));
    const Case cases[] = {
        {"odd-sized chunk with its pad byte first", riff(chunk("LIST", "abc") + fmt + chunk("junk", "x") + data),
         wave.data.size()},
        {"data before fmt", riff(data + fmt), wave.data.size()},
        {"fmt with extension bytes", riff(chunk("fmt ", wave.format + std::string("\0\0", 2)) + data), wave.data.size()},
        {"file cut inside the data: whole frames of what is there", truncated, (wave.data.size() - 1001) / 4 * 4},
        {"RIFF size beyond the file", overstatedRiff, wave.data.size()},
    };
    for (const Case& c : cases) {
        ScratchSoundFile file(c.bytes, "wav");
        WaveSource source;
        ASSERT_EQ(0, source.open(file.path().c_str())) << c.what;
        EXPECT_EQ(2, source.pcmFormat.channels) << c.what;
        EXPECT_EQ(c.dataBytes, source.totalBytes) << c.what;
        // Every case must read back the leading dataBytes of sox's own data, unchanged.
        EXPECT_EQ(wave.data.substr(0, c.dataBytes), readAll(source, 4096)) << c.what;
    }
}

TEST(WaveSource, RejectsFilesWithoutAUsableFormatOrData)
{
    const SoxWave wave = soxWave("mono8.wav");
    const std::string fmt = chunk("fmt ", wave.format);
    const std::string data = chunk("data", wave.data);
    // 14 bytes is too short for the 16-byte PCM format body.
    std::string shortFmt = riff(chunk("fmt ", wave.format.substr(0, 14)) + data);
    // That is the 12-byte RIFF header, the 8-byte fmt chunk header and only 10 body bytes.
    std::string fmtCut = riff(fmt + data).substr(0, 12 + 8 + 10); // fmt body cut after 10 bytes
    std::string hugeChunk = riff(chunk("junk", "abcd") + fmt + data);
    // Offset 16 is the junk chunk's size field, right after its 4-byte identifier at offset 12.
    hugeChunk.replace(16, 4, le32(0xFFFFFFF0)); // the junk chunk claims 4 GiB: fmt and data lie "inside" it
    // This keeps the tag, channel count, rate and byte rate, then sets block align to 0 and bits
    // to 8.
    std::string zeroAlign = riff(chunk("fmt ", wave.format.substr(0, 12) + std::string("\0\0\x08\0", 4)) + data);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"header only", riff("")},
        {"RIFX byte order", "RIFX" + riff(fmt + data).substr(4)},
        {"AVI form", riff(fmt + data).replace(8, 4, "AVI ")},
        {"no data chunk", riff(fmt + chunk("LIST", "info"))},
        {"no fmt chunk", riff(data)},
        {"fmt shorter than 16 bytes", shortFmt},
        {"file ends inside fmt", fmtCut},
        {"chunk size past the end of the file", hugeChunk},
        {"block align 0", zeroAlign},
    };
    for (const Case& c : cases) {
        ScratchSoundFile file(c.bytes, "wav");
        WaveSource source;
        EXPECT_EQ(2, source.open(file.path().c_str())) << c.what;
        uint8_t buffer[16] = {};
        // After a failed open, reading must yield nothing.
        EXPECT_EQ(0, source.read(buffer, sizeof buffer, 0)) << c.what;
    }
    WaveSource missing;
    EXPECT_EQ(1, missing.open(fixture("no-such-file.wav").c_str()));
}
