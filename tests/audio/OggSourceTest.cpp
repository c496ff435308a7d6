// The Ogg Vorbis source against oggdec's decoding of oggenc files.
#include "AudioTestSupport.h"

#include "OggSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class OggSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // tune.raw is the reference decoding. The size check leaves room for the later tests,
        // which cut 1000 or 2000 bytes off its end.
        reference = readBytes(fixture("tune.raw"));
        ASSERT_GT(reference.size(), 40000u);
        // open returns 0 on success; the failure codes are tested at the end of this file.
        ASSERT_EQ(0, source.open(fixture("tune.ogg").c_str()));
    }

    std::string asText(const std::vector<uint8_t>& bytes, size_t from, size_t count)
    {
        return std::string(reinterpret_cast<const char*>(bytes.data()) + from, count);
    }

    std::string reference;
    OggSource source;
};

} // namespace

TEST_F(OggSourceTest, DescribesAndDecodesLikeOggdec)
{
    EXPECT_EQ(kFormatPcm, source.pcmFormat.formatTag);
    EXPECT_EQ(2, source.pcmFormat.channels);
    EXPECT_EQ(44100u, source.pcmFormat.samplesPerSec);
    // blockAlign 4 is 2 channels × 2 bytes, and 176400 = 44100 × 4.
    EXPECT_EQ(4, source.pcmFormat.blockAlign);
    EXPECT_EQ(16, source.pcmFormat.bitsPerSample);
    EXPECT_EQ(176400u, source.pcmFormat.avgBytesPerSec);
    EXPECT_EQ(0, source.pcmFormat.extraSize);
    EXPECT_EQ(reference.size(), source.totalBytes);

    // Uneven requests, some not whole frames: only whole frames are handed out
    // and the stream stays exact.
    for (int step : {4096, 1001, 6}) {
        // rewind starts each pass at byte 0. Steps 1001 and 6 are not multiples of 4, so each of
        // their reads returns at most 1000 or 4 bytes.
        source.rewind();
        std::string decoded;
        std::vector<uint8_t> buffer(static_cast<size_t>(step));
        int n;
        // The third argument is the loop value; 0 stops at the end.
        while ((n = source.read(buffer.data(), step, 0)) > 0) {
            ASSERT_EQ(0, n % 4);
            decoded += asText(buffer, 0, static_cast<size_t>(n));
        }
        EXPECT_TRUE(decoded == reference) << "step " << step;
        EXPECT_EQ(source.totalBytes, source.readPosition);
    }
}

TEST_F(OggSourceTest, WithoutLoopTheEndIsFollowedBySilenceThatIsNotCounted)
{
    // 0xA5 fills the buffer so that any bytes the read does not write stay visible.
    std::vector<uint8_t> buffer(reference.size() - 1000, 0xA5);
    ASSERT_EQ(static_cast<int>(buffer.size()), source.read(buffer.data(), static_cast<int32_t>(buffer.size()), 0));
    std::fill(buffer.begin(), buffer.end(), 0xA5);
    // A read past the end counts only the 1000 real bytes but writes the other 3000 as zeros.
    EXPECT_EQ(1000, source.read(buffer.data(), 4000, 0));
    EXPECT_EQ(reference.substr(reference.size() - 1000), asText(buffer, 0, 1000));
    EXPECT_EQ(std::string(3000, '\0'), asText(buffer, 1000, 3000));

    std::fill(buffer.begin(), buffer.end(), 0xA5);
    // Once at the end, a read returns 0 yet still zero-fills exactly the 4000 bytes asked for and
    // no more.
    EXPECT_EQ(0, source.read(buffer.data(), 4000, 0));
    EXPECT_EQ(std::string(4000, '\0'), asText(buffer, 0, 4000));
    EXPECT_EQ(0xA5, buffer[4000]);

    std::fill(buffer.begin(), buffer.end(), 0xA5);
    EXPECT_EQ(0, source.read(buffer.data(), 0, 0));
    // A negative length is ignored even with looping on.
    EXPECT_EQ(0, source.read(buffer.data(), -5, 0xFFFFFFFF));
    EXPECT_EQ(0xA5, buffer[0]) << "a non-positive length writes nothing";
}

TEST_F(OggSourceTest, LoopingContinuesFromTheStartInTheSameCall)
{
    std::vector<uint8_t> buffer(reference.size());
    // Stops 2000 bytes short of the end, so the next looping read crosses it.
    ASSERT_EQ(static_cast<int>(reference.size() - 2000), source.read(buffer.data(), static_cast<int32_t>(reference.size() - 2000), 0));

    // Across the end: the last 2000 bytes, then the start again.
    ASSERT_EQ(6000, source.read(buffer.data(), 6000, 0xFFFFFFFF));
    EXPECT_EQ(reference.substr(reference.size() - 2000), asText(buffer, 0, 2000));
    EXPECT_EQ(reference.substr(0, 4000), asText(buffer, 2000, 4000));
    // readPosition counts within the new pass: 4000 bytes past its start.
    EXPECT_EQ(4000u, source.readPosition);

    // A region many times the sound's length is filled with repeats.
    const size_t many = reference.size() * 5 + 1234 * 4;
    std::vector<uint8_t> big(many);
    source.rewind();
    // A loop value of 1 repeats just as 0xFFFFFFFF did above.
    ASSERT_EQ(static_cast<int>(many), source.read(big.data(), static_cast<int32_t>(many), 1));
    for (size_t at = 0; at < many; at += reference.size()) {
        const size_t n = std::min(reference.size(), many - at);
        ASSERT_EQ(reference.substr(0, n), asText(big, at, n)) << "repeat at " << at;
    }
}

TEST(OggSource, AChainedFileIsMeasuredAndDescribedByItsFirstLink)
{
    const std::string first = readBytes(fixture("tune.raw"));
    OggSource source;
    ASSERT_EQ(0, source.open(fixture("chained.ogg").c_str()));
    EXPECT_EQ(2, source.pcmFormat.channels);
    EXPECT_EQ(44100u, source.pcmFormat.samplesPerSec);
    // totalBytes and the format come from the first link only, which matches tune.raw.
    EXPECT_EQ(first.size(), source.totalBytes);
    std::vector<uint8_t> buffer(first.size() * 3, 0xA5);
    // Asked for three lengths, read returns one length and zero-fills the rest.
    ASSERT_EQ(static_cast<int>(first.size()), source.read(buffer.data(), static_cast<int32_t>(buffer.size()), 0));
    EXPECT_TRUE(std::memcmp(buffer.data(), first.data(), first.size()) == 0);
    EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<long>(first.size()), buffer.end(), [](uint8_t b) { return b == 0; }))
        << "nothing of the second link";
}

TEST(OggSource, FailuresLeaveNothingOpenAndTheSourceReusable)
{
    OggSource source;
    // 1 for a file that cannot be opened; 2 for a file that opens but is not Vorbis, whether it is
    // an Ogg file or a WAVE file.
    EXPECT_EQ(1, source.open(fixture("no-such-file.ogg").c_str()));
    EXPECT_EQ(2, source.open(fixture("not-vorbis.ogg").c_str()));
    EXPECT_EQ(2, source.open(fixture("stereo16.wav").c_str()));
    uint8_t buffer[64];
    std::memset(buffer, 0xA5, sizeof buffer);
    // A source that is not open reads nothing, and close returns its argument.
    EXPECT_EQ(0, source.read(buffer, sizeof buffer, 1));
    EXPECT_EQ(7, source.close(7));

    ASSERT_EQ(0, source.open(fixture("second.ogg").c_str()));
    EXPECT_EQ(1, source.pcmFormat.channels);
    EXPECT_EQ(22050u, source.pcmFormat.samplesPerSec);
    // Opening over an open source replaces it, so totalBytes now belongs to tune.ogg.
    ASSERT_EQ(0, source.open(fixture("tune.ogg").c_str())) << "a second open releases the first file";
    EXPECT_EQ(readBytes(fixture("tune.raw")).size(), source.totalBytes);
}
