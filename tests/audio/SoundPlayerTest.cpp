// The player's logic against a fake device whose buffers are plain memory
// and whose play cursor the test moves: static and streamed loading, the
// ring refills and their wrap-around, the end of a stream, levels, the
// registry and the music slot, the streaming pass racing the user-interface
// thread, and the streaming thread's end, also when a device call hangs.
#include "AudioTestSupport.h"

#include "SoundPlayer.h"
#include "SoundSlot.h"
#include "SoundSystem.h"
#include "StreamRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A device call that does not return while the gate is closed, as a driver
// call can hang when its device goes away.
class Gate {
public:
    void close()
    {
        std::lock_guard<std::mutex> hold(mutex_);
        closed_ = true;
    }
    void open()
    {
        std::lock_guard<std::mutex> hold(mutex_);
        closed_ = false;
        changed_.notify_all();
    }
    // Records whether this call is held and wakes waitForAHeldCall, then blocks while the gate is
    // closed. Through an open gate it returns at once and sets held_ to false.
    void pass()
    {
        std::unique_lock<std::mutex> hold(mutex_);
        held_ = closed_;
        changed_.notify_all();
        changed_.wait(hold, [&] { return !closed_; });
    }
    // True once a call is held at the gate.
    bool waitForAHeldCall(std::chrono::milliseconds wait)
    {
        // held_ stays true after open() until the next pass, so a waiter that arrives late still
        // sees the earlier hold.
        std::unique_lock<std::mutex> hold(mutex_);
        return changed_.wait_for(hold, wait, [&] { return held_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    bool held_ = false;
};

// The fake buffer's whole state, shared by pointer with the test, so it can be inspected after the
// player has destroyed the buffer (released records that). The histories of locks, volumes, pans
// and frequencies hold each call in order.
struct BufferState {
    PcmFormat format;
    uint32_t bytes = 0;
    bool streamed = false;
    bool duplicated = false;
    // Held by pointer, so a duplicate made by copying the state shares the original's bytes.
    std::shared_ptr<std::vector<uint8_t>> memory;
    std::vector<std::pair<uint32_t, uint32_t>> locks;
    std::vector<int32_t> volumes;
    std::vector<int32_t> pans;
    std::vector<uint32_t> frequencies;
    bool playing = false;
    bool playLooping = false;
    uint32_t cursor = 0;
    uint32_t cursorStep = 0; // moved on at every query when non-zero
    bool released = false;
    std::shared_ptr<Gate> cursorGate; // every play-cursor query passes it
};

class FakeBuffer : public SoundBuffer {
public:
    explicit FakeBuffer(std::shared_ptr<BufferState> state, bool failLock) : s_(std::move(state)), failLock_(failLock) {}
    ~FakeBuffer() override { s_->released = true; }

    // Refuses an offset past the end, zero bytes, and more bytes than the buffer holds. A request
    // that crosses the end is split as in a ring: with size 1000, offset 900 and 300 bytes, it
    // gives 100 bytes at 900 and 200 at 0.
    bool lock(uint32_t offset, uint32_t bytes, LockedRegion& region) override
    {
        const uint32_t size = static_cast<uint32_t>(s_->memory->size());
        if (failLock_ || offset >= size || bytes == 0 || bytes > size)
            return false;
        s_->locks.emplace_back(offset, bytes);
        region.first = s_->memory->data() + offset;
        region.firstBytes = std::min(bytes, size - offset);
        region.secondBytes = bytes - region.firstBytes;
        region.second = region.secondBytes != 0 ? s_->memory->data() : nullptr;
        return true;
    }
    void unlock(const LockedRegion&) override {}
    // Each query passes the gate first, so a closed gate holds the caller here. A non-zero
    // cursorStep then advances the cursor, wrapping at the buffer's size.
    bool playCursor(uint32_t& position) override
    {
        if (s_->cursorGate)
            s_->cursorGate->pass();
        if (s_->cursorStep != 0)
            s_->cursor = (s_->cursor + s_->cursorStep) % static_cast<uint32_t>(s_->memory->size());
        position = s_->cursor;
        return true;
    }
    void play(bool looping) override
    {
        s_->playing = true;
        s_->playLooping = looping;
    }
    void stop() override { s_->playing = false; }
    void setPosition(uint32_t position) override { s_->cursor = position; }
    bool isPlaying() override { return s_->playing; }
    void restoreIfLost() override {}
    void setVolume(int32_t v) override { s_->volumes.push_back(v); }
    // False until setVolume has been called; after that, the last value set.
    bool volume(int32_t& v) override
    {
        if (s_->volumes.empty())
            return false;
        v = s_->volumes.back();
        return true;
    }
    void setPan(int32_t p) override { s_->pans.push_back(p); }
    bool pan(int32_t& p) override
    {
        if (s_->pans.empty())
            return false;
        p = s_->pans.back();
        return true;
    }
    void setFrequency(uint32_t hz) override { s_->frequencies.push_back(hz); }
    // Never fails: 44100 until a frequency has been set.
    bool frequency(uint32_t& hz) override
    {
        hz = s_->frequencies.empty() ? 44100 : s_->frequencies.back();
        return true;
    }

    std::shared_ptr<BufferState> state() const { return s_; }

private:
    std::shared_ptr<BufferState> s_;
    bool failLock_;
};

class FakeDevice : public SoundDevice {
public:
    // A failing device or a zero-byte request gives nullptr. Memory starts as 0xEE, so any byte
    // the player leaves unwritten differs from the zeros it writes as silence. The device's gate
    // is handed over only here, so a gate set later reaches only buffers created after it.
    std::unique_ptr<SoundBuffer> createBuffer(const PcmFormat& format, uint32_t bytes, bool streamed) override
    {
        if (failCreate || bytes == 0)
            return nullptr;
        auto state = std::make_shared<BufferState>();
        state->format = format;
        state->bytes = bytes;
        state->streamed = streamed;
        state->memory = std::make_shared<std::vector<uint8_t>>(bytes, 0xEE);
        state->cursorGate = cursorGate;
        buffers.push_back(state);
        return std::make_unique<FakeBuffer>(state, failLock);
    }
    std::unique_ptr<SoundBuffer> duplicateBuffer(SoundBuffer& original) override
    {
        // Copies the original's state, including the memory pointer, then clears the histories and
        // the playing flag so that the duplicate's own calls are seen on their own.
        auto state = std::make_shared<BufferState>(*static_cast<FakeBuffer&>(original).state());
        state->duplicated = true;
        state->locks.clear();
        state->volumes.clear();
        state->playing = false;
        buffers.push_back(state);
        return std::make_unique<FakeBuffer>(state, failLock);
    }
    void reportBadFile(const std::string& path) override { badFiles.push_back(path); }

    std::vector<std::shared_ptr<BufferState>> buffers;
    std::vector<std::string> badFiles;
    bool failCreate = false;
    bool failLock = false;
    std::shared_ptr<Gate> cursorGate; // given to every new buffer
};

// A complete WAVE file of dataBytes pattern bytes in the 8-bit mono format.
std::string monoWave(uint32_t dataBytes)
{
    return riff(chunk("fmt ", mono8Format()) + chunk("data", patternBytes(dataBytes)));
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The system owns the device; the raw pointer stays valid until shutdown resets
        // system.device.
        auto owned = std::make_unique<FakeDevice>();
        device = owned.get();
        system.device = std::move(owned);
        // Full master level for both categories that these tests use.
        system.setMasterVolume(1.0f, 0);
        system.setMasterVolume(1.0f, 1);
    }

    SoundPlayer* create(const std::string& path, int category)
    {
        // nullptr when the created sound is not a SoundPlayer.
        return dynamic_cast<SoundPlayer*>(system.createSound(path, category));
    }

    // The ring holds the stream from byte `streamStart` on at ring offsets
    // from..from+count (wrapping); beyond the end of a non-looping sound it
    // holds silence.
    static void expectRing(const std::vector<uint8_t>& ring, uint32_t from, uint32_t count, uint64_t streamStart,
                           const std::string& sound, bool looping, const char* what)
    {
        for (uint32_t k = 0; k < count; ++k) {
            const uint64_t at = streamStart + k;
            uint8_t expected = 0;
            // When looping, stream byte at maps to sound[at mod size]; otherwise the ring must
            // hold 0 past the end.
            if (looping)
                expected = static_cast<uint8_t>(sound[at % sound.size()]);
            else if (at < sound.size())
                expected = static_cast<uint8_t>(sound[at]);
            const uint32_t offset = static_cast<uint32_t>((from + k) % ring.size());
            ASSERT_EQ(expected, ring[offset]) << what << ": ring offset " << offset << ", stream byte " << at;
        }
    }

    SoundSystem system;
    FakeDevice* device = nullptr;
};

} // namespace

TEST_F(PlayerTest, SmallCategoryZeroSoundsAreStaticAllOthersStreamed)
{
    struct Case {
        uint32_t dataBytes;
        int category;
        bool streamed;
    };
    // kStaticSoundLimit itself is still static in category 0. One byte more in category 0, or
    // category 1 at the sizes tried here, gives a stream.
    for (const Case& c : {Case{kStaticSoundLimit, 0, false}, Case{kStaticSoundLimit + 1, 0, true}, Case{5000, 1, true},
                          Case{5000, 0, false}}) {
        ScratchSoundFile file(monoWave(c.dataBytes), "wav");
        device->buffers.clear();
        SoundPlayer* sound = create(file.path(), c.category);
        ASSERT_NE(nullptr, sound);
        ASSERT_EQ(1u, device->buffers.size());
        const BufferState& buffer = *device->buffers[0];
        EXPECT_EQ(c.streamed, buffer.streamed) << c.dataBytes << " bytes, category " << c.category;
        EXPECT_EQ(c.streamed, sound->hasSource());
        // A stream gets a ring of kRingBytes whatever the file's length, and a static sound gets a
        // buffer of exactly its data.
        EXPECT_EQ(c.streamed ? kRingBytes : c.dataBytes, buffer.bytes);
        EXPECT_EQ(1, buffer.format.channels);
        EXPECT_EQ(8000u, buffer.format.samplesPerSec);
        EXPECT_EQ(buffer.bytes, sound->bytesWritten());
        // Filled from the start; a streamed sound shorter than its ring is
        // followed by silence, never by stale memory.
        const std::string pattern = patternBytes(c.dataBytes);
        expectRing(*buffer.memory, 0, buffer.bytes, 0, pattern, false, "after load");
        // 0 is the device's full volume, as the level table in a later test shows.
        EXPECT_EQ(std::vector<int32_t>{0}, buffer.volumes) << "full volume applied at load";
        system.destroySound(sound);
    }
}

TEST_F(PlayerTest, RefillsWriteFromTheWriteOffsetUpToThePlayCursorAcrossTheRingsEnd)
{
    // Three rings plus 1000 bytes, so the stream reaches its end only after several refills.
    const uint32_t total = 3 * kRingBytes + 1000;
    const std::string pattern = patternBytes(total);
    ScratchSoundFile file(monoWave(total), "wav");
    SoundPlayer* sound = create(file.path(), 0);
    ASSERT_NE(nullptr, sound);
    BufferState& buffer = *device->buffers.at(0);
    ASSERT_TRUE(buffer.streamed);

    sound->play(0);
    EXPECT_TRUE(buffer.playing);
    EXPECT_TRUE(buffer.playLooping) << "a ring always plays looping";
    EXPECT_TRUE(sound->streaming());
    EXPECT_TRUE(sound->isPlaying());

    buffer.locks.clear();
    // The load filled the whole ring, so the write offset is 0. The refill covers 0 up to the
    // cursor with stream bytes from kRingBytes on.
    buffer.cursor = 300000;
    system.streamPass();
    ASSERT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{0, 300000}}), buffer.locks);
    expectRing(*buffer.memory, 0, 300000, kRingBytes, pattern, false, "first refill");
    EXPECT_EQ(kRingBytes + 300000u, sound->bytesWritten());

    // The cursor has not moved, so no space is free.
    system.streamPass();
    EXPECT_EQ(1u, buffer.locks.size()) << "nothing freed, nothing locked";

    // The cursor wrapped: everything from the write offset round to it.
    buffer.cursor = 100000;
    system.streamPass();
    ASSERT_EQ(2u, buffer.locks.size());
    // From offset 300000 through the ring's end and round to 100000: kRingBytes - 300000 + 100000
    // bytes, which the fake lock splits in two.
    EXPECT_EQ((std::pair<uint32_t, uint32_t>{300000, kRingBytes - 200000}), buffer.locks[1]);
    expectRing(*buffer.memory, 300000, kRingBytes - 200000, kRingBytes + 300000, pattern, false, "wrapped refill");
    EXPECT_EQ(2 * kRingBytes + 100000u, sound->bytesWritten());

    // On to the end: quarter-ring steps until the sound stops by itself once
    // less than one refill's worth of it remains unplayed.
    const uint32_t step = kRingBytes / 4;
    uint64_t streamPosition = sound->bytesWritten();
    for (int pass = 0; pass < 20 && sound->isPlaying(); ++pass) {
        const uint32_t from = buffer.cursor;
        buffer.cursor = (buffer.cursor + step) % kRingBytes;
        system.streamPass();
        // What is left unplayed once this refill's bytes have been played.
        const int64_t remaining = static_cast<int64_t>(total) - static_cast<int64_t>(streamPosition + step - kRingBytes);
        if (sound->isPlaying()) {
            expectRing(*buffer.memory, from, step, streamPosition, pattern, false, "refill");
            EXPECT_GT(remaining, static_cast<int64_t>(step)) << "should have stopped";
            streamPosition += step;
        } else {
            EXPECT_LE(remaining, static_cast<int64_t>(step)) << "stopped early";
        }
    }
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(sound->streaming());
    EXPECT_FALSE(buffer.playing);
    // A stream that ends stops, rewinds to 0 and refills the ring from the start.
    EXPECT_EQ(0u, buffer.cursor) << "rewound";
    EXPECT_EQ(kRingBytes, sound->bytesWritten());
    expectRing(*buffer.memory, 0, kRingBytes, 0, pattern, false, "refilled from the start");
    const size_t locks = buffer.locks.size();
    system.streamPass();
    EXPECT_EQ(locks, buffer.locks.size()) << "a stopped stream is not refilled";
}

TEST_F(PlayerTest, StopResumesWhereItStoodAndResetStartsAgain)
{
    ScratchSoundFile file(monoWave(2 * kRingBytes), "wav");
    SoundPlayer* sound = create(file.path(), 0);
    BufferState& buffer = *device->buffers.at(0);
    // play(1) turns looping on; the file is two rings long, and this test moves the cursor only
    // 4096 bytes.
    sound->play(1);
    buffer.cursor = 4096;
    system.streamPass();
    sound->stop();
    EXPECT_FALSE(sound->streaming());
    EXPECT_FALSE(sound->isPlaying());
    // stop keeps the cursor and the count of bytes written, so play resumes from 4096.
    EXPECT_EQ(4096u, buffer.cursor);
    EXPECT_EQ(kRingBytes + 4096u, sound->bytesWritten());
    sound->play(1);
    EXPECT_EQ(4096u, buffer.cursor) << "resumes";
    EXPECT_TRUE(sound->streaming());

    // reset rewinds and refills the first ring, leaving the sound stopped.
    sound->reset();
    EXPECT_EQ(0u, buffer.cursor);
    EXPECT_EQ(kRingBytes, sound->bytesWritten());
    expectRing(*buffer.memory, 0, kRingBytes, 0, patternBytes(2 * kRingBytes), false, "after reset");
    EXPECT_FALSE(sound->isPlaying());
}

#ifdef KFR_HAVE_VORBIS
TEST_F(PlayerTest, ALoopingStreamRunsOnAcrossTheEndOfTheFileWithoutAGap)
{
    const std::string tune = readBytes(fixture("tune.raw"));
    // Category 1 streams this tune, which category 0 holds as a static sound in the next test.
    SoundPlayer* sound = create(fixture("tune.ogg"), 1);
    ASSERT_NE(nullptr, sound);
    BufferState& buffer = *device->buffers.at(0);
    ASSERT_TRUE(buffer.streamed);
    EXPECT_EQ(kRingBytes, buffer.bytes);
    // Loaded before play() set the loop flag: one pass, then silence...
    expectRing(*buffer.memory, 0, kRingBytes, 0, tune, false, "load");
    // ...which play() with the loop flag turns into repeats.
    sound->play(1);
    ASSERT_TRUE(sound->looping());
    expectRing(*buffer.memory, 0, kRingBytes, 0, tune, true, "play");
    uint64_t stream = kRingBytes;
    uint32_t cursor = 0;
    // Uneven steps of whole frames, as the device moves its cursor, several
    // crossing the ring's end and the file's end.
    for (uint32_t step : {500000u, 748576u, 123456u, 1000000u, 4u, 777776u}) {
        // Every step is a multiple of 4, a whole 16-bit stereo frame; together the steps add up to
        // 3149812 bytes.
        const uint32_t from = cursor;
        cursor = (cursor + step) % kRingBytes;
        buffer.cursor = cursor;
        system.streamPass();
        expectRing(*buffer.memory, from, step, stream, tune, true, "looping refill");
        stream += step;
        ASSERT_TRUE(sound->isPlaying());
    }
    // The bytes written are the ring's first fill plus every step.
    EXPECT_EQ(stream, sound->bytesWritten());
}

TEST_F(PlayerTest, AStaticSoundIsCopiedOnceAndLoopsInTheDevice)
{
    const std::string tune = readBytes(fixture("tune.raw"));
    SoundPlayer* sound = create(fixture("tune.ogg"), 0);
    BufferState& buffer = *device->buffers.at(0);
    EXPECT_FALSE(buffer.streamed);
    EXPECT_FALSE(sound->hasSource());
    // The buffer has exactly the decoded size and holds the whole tune.
    ASSERT_EQ(tune.size(), buffer.memory->size());
    EXPECT_TRUE(std::equal(tune.begin(), tune.end(), buffer.memory->begin(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
    // The loop flag goes to the device's play, and no refills follow because there is no source.
    sound->play(0xFFFFFFFF);
    EXPECT_TRUE(buffer.playLooping);
    EXPECT_FALSE(sound->streaming());
    buffer.locks.clear();
    system.streamPass();
    EXPECT_TRUE(buffer.locks.empty());
    sound->play(0);
    EXPECT_FALSE(buffer.playLooping);
}

TEST_F(PlayerTest, TheSamePathInAnyCaseGivesADuplicate)
{
    SoundPlayer* original = create(fixture("tune.ogg"), 0);
    // Paths compare without regard to case, so TUNE.OGG finds the player of tune.ogg and
    // duplicates it.
    auto* copy = dynamic_cast<SoundPlayer*>(system.createSound(fixture("TUNE.OGG"), 0));
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(original, copy);
    ASSERT_EQ(2u, device->buffers.size());
    EXPECT_TRUE(device->buffers[1]->duplicated) << "static: the copy shares the buffer";
    EXPECT_EQ(device->buffers[0]->memory, device->buffers[1]->memory);
    EXPECT_EQ(original->fileName, copy->fileName);

    // Each streamed sound of the same file gets its own ring and source.
    SoundPlayer* stream = create(fixture("chained.ogg"), 1);
    SoundPlayer* second = create(fixture("chained.ogg"), 1);
    ASSERT_EQ(4u, device->buffers.size());
    EXPECT_FALSE(device->buffers[3]->duplicated) << "streamed: an independent stream";
    EXPECT_TRUE(second->hasSource());
    EXPECT_NE(device->buffers[2]->memory, device->buffers[3]->memory);
    EXPECT_EQ(1, second->category());
    // findSound gives the first sound registered for the path, again ignoring case.
    EXPECT_EQ(stream, system.findSound(fixture("CHAINED.ogg")));
}
#endif

TEST_F(PlayerTest, LevelsPanAndFrequencyMapToTheDevicesUnits)
{
    ScratchSoundFile file(monoWave(4000), "wav");
    SoundPlayer* sound = create(file.path(), 0);
    BufferState& buffer = *device->buffers.at(0);
    buffer.volumes.clear();
    // Levels go out in device units: 1 gives 0, 0 gives -10000, and the values in between do not
    // follow the level linearly.
    for (float level : {1.0f, 0.75f, 0.5f, 0.25f, 0.1f, 0.01f, 0.0f})
        sound->setVolume(level);
    EXPECT_EQ((std::vector<int32_t>{0, -208, -512, -1093, -1973, -4881, -10000}), buffer.volumes);
    // Pan is symmetric about 0: 0.5 and -0.5 give ±512, and the ends give ±10000.
    for (float pan : {1.0f, 0.5f, 0.0f, -0.5f, -1.0f})
        sound->setPan(pan);
    EXPECT_EQ((std::vector<int32_t>{10000, 512, 0, -512, -10000}), buffer.pans);
    // The ratio multiplies 44100 and is held to 100..100000. 0.001 gives 44.1, which is raised to
    // 100; 3 gives 132300, which is cut to 100000.
    for (float ratio : {1.0f, 0.001f, 3.0f})
        sound->setFrequency(ratio);
    EXPECT_EQ((std::vector<uint32_t>{44100, 100, 100000}), buffer.frequencies);

    // Read back through the device, to the nearest step of 1/255.
    sound->setVolume(0.5f);
    EXPECT_NEAR(0.5f, sound->volume(), 1.0f / 255);
    sound->setPan(-0.5f);
    EXPECT_NEAR(-0.5f, sound->pan(), 1.0f / 255);

    // A master level of 0 cannot be divided out: the level stays as it was.
    sound->setVolume(0.5f);
    // A master of 0 sends -10000 to the device, but volume() still reports the 0.5 that was set.
    system.setMasterVolume(0.0f, 0);
    EXPECT_EQ(-10000, buffer.volumes.back());
    EXPECT_EQ(0.5f, sound->volume());
}

TEST_F(PlayerTest, MasterVolumeReachesEverySoundAtOnce)
{
    ScratchSoundFile a(monoWave(4000), "wav");
    ScratchSoundFile b(monoWave(6000), "wav");
    ScratchSoundFile c(monoWave(8000), "wav");
    Sound* full = system.createSound(a.path(), 0);
    Sound* half = system.createSound(b.path(), 0);
    Sound* other = system.createSound(c.path(), 1);
    half->setVolume(0.5f);
    // The device gets level × master. The half sound at 0.25 gets -1093, the value that 0.25 had
    // on its own in the previous test; the full sound gets -512, the value of 0.5.
    system.setMasterVolume(0.5f, 0);
    EXPECT_EQ(-512, device->buffers[0]->volumes.back());
    EXPECT_EQ(-1093, device->buffers[1]->volumes.back());
    EXPECT_EQ(0, device->buffers[2]->volumes.back()) << "category 1 keeps its own master level";
    // level keeps each sound's own setting; the master is applied only on the way to the device.
    EXPECT_EQ(1.0f, full->level);
    EXPECT_EQ(1.0f, other->level);
    system.setMasterVolume(1.0f, 7); // no such category: ignored
    EXPECT_EQ(-512, device->buffers[0]->volumes.back());
}

TEST_F(PlayerTest, UnusableFilesAndDeviceFailuresLeaveSilentSounds)
{
    ScratchSoundFile garbage(std::string(300, 'x'), "ogg");
    ScratchSoundFile good(monoWave(4000), "wav");
    const std::string missing = fixture("no-such-file.wav");
    // An unsupported extension, a file that is not a sound and a missing file each still give a
    // sound object, which keeps its loop flag but never plays.
    for (const std::string& path : {std::string("music.mp3"), garbage.path(), missing}) {
        Sound* sound = system.createSound(path, 0);
        ASSERT_NE(nullptr, sound) << path;
        sound->play(1);
        EXPECT_FALSE(sound->isPlaying()) << path;
        EXPECT_TRUE(sound->looping());
    }
    // Each is reported once, in order, and none gets a buffer.
    EXPECT_EQ((std::vector<std::string>{"music.mp3", garbage.path(), missing}), device->badFiles);
    EXPECT_TRUE(device->buffers.empty());

    // A static sound whose buffer cannot be locked does not play.
    device->failLock = true;
    Sound* lockless = system.createSound(good.path(), 0);
    lockless->play(0);
    EXPECT_FALSE(lockless->isPlaying());
    device->failLock = false;
    device->failCreate = true;
    // Three rings long, so it would stream. With no buffer, play stays silent and streamPass must
    // get past it.
    ScratchSoundFile other(monoWave(3 * kRingBytes), "wav");
    Sound* bufferless = system.createSound(other.path(), 0);
    bufferless->play(1);
    EXPECT_FALSE(bufferless->isPlaying());
    system.streamPass();
    // Only the empty path gives no object.
    EXPECT_EQ(nullptr, system.createSound("", 0));
}

TEST(SoundSystem, WithoutADeviceSoundsExistButStaySilent)
{
    SoundSystem system;
    ScratchSoundFile file(monoWave(4000), "wav");
    Sound* sound = system.createSound(file.path(), 0);
    ASSERT_NE(nullptr, sound);
    EXPECT_EQ(sound, system.findSound(file.path()));
    sound->play(1);
    EXPECT_TRUE(sound->looping());
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(0u, sound->flags & (Sound::kPlaying | Sound::kStreaming));
    // Without a device, frequency() gives 100.0 and volume() gives the stored level.
    EXPECT_EQ(100.0f, sound->frequency());
    sound->setVolume(0.25f);
    EXPECT_EQ(0.25f, sound->volume());
}

TEST(SoundSystem, RegistryReusesEmptiedEntriesAndGrowsByHalf)
{
    SoundSystem system;
    // The registry starts at 100 entries and grows by half when full: the 101st sound makes 150,
    // the 151st makes 225.
    EXPECT_EQ(100u, system.registryCapacity());
    std::vector<Sound*> sounds;
    for (int i = 0; i < 151; ++i)
        sounds.push_back(system.createSound("sound" + std::to_string(i) + ".wav", 0));
    EXPECT_EQ(151u, system.registryCount());
    EXPECT_EQ(225u, system.registryCapacity());

    system.destroySound(sounds[5]);
    system.destroySound(sounds[9]);
    EXPECT_EQ(nullptr, system.findSound("sound5.wav"));
    // registryCount counts entries, emptied ones included.
    EXPECT_EQ(151u, system.registryCount()) << "never shrinks";
    Sound* again = system.createSound("again.wav", 0);
    EXPECT_EQ(151u, system.registryCount()) << "an emptied entry is reused";
    EXPECT_EQ(again, system.findSound("AGAIN.WAV"));

    // A player outside the registry, on the stack. destroySound leaves the count as it was, as it
    // does for nullptr.
    SoundPlayer loose(system); // never registered
    system.destroySound(&loose);
    system.destroySound(nullptr);
    EXPECT_EQ(151u, system.registryCount());
}

TEST_F(PlayerTest, TheSlotHoldsOneSoundWithItsLoopFlag)
{
    SoundSlot slot(system);
    // On an empty slot, play, reset and release do nothing.
    slot.play();
    slot.reset();
    slot.release();
    EXPECT_FALSE(slot.load(fixture("no-such-file.ogg"), true));
    EXPECT_EQ(nullptr, slot.sound);
    EXPECT_EQ(0, slot.loop);

    ScratchSoundFile file(monoWave(2 * kRingBytes), "wav");
    ASSERT_TRUE(slot.load(file.path(), true));
    ASSERT_NE(nullptr, slot.sound);
    EXPECT_EQ(1, slot.loop);
    // The slot loads into category 0, where this two-ring file streams.
    EXPECT_EQ(0, slot.sound->category());
    slot.play();
    EXPECT_TRUE(slot.sound->looping());
    EXPECT_TRUE(slot.sound->isPlaying());
    slot.reset();
    EXPECT_FALSE(slot.sound->isPlaying());

    EXPECT_FALSE(slot.load(fixture("no-such-file.ogg"), false));
    EXPECT_NE(nullptr, slot.sound) << "a failed load leaves the slot as it was";
    slot.release();
    EXPECT_EQ(nullptr, slot.sound);
    EXPECT_EQ(nullptr, system.findSound(file.path()));
    // release destroys the sound: it leaves the registry, and its device buffer is destroyed.
    EXPECT_TRUE(device->buffers.at(0)->released);
}

TEST_F(PlayerTest, StreamingPassesNeverOverlapChangesFromTheOtherThread)
{
    ScratchSoundFile file(monoWave(kRingBytes / 2), "wav");
    std::atomic<bool> done{false};
    // A second thread runs passes back to back while this thread creates, plays, stops and
    // destroys sounds.
    std::thread streaming([&] {
        while (!done) {
            system.streamPass();
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 60; ++round) {
        Sound* a = system.createSound(file.path(), 1);
        Sound* b = system.createSound(file.path(), 1); // a second stream of the same file
        {
            // The streaming thread reads the buffer states during its passes, so the test writes
            // them under the system's lock.
            std::lock_guard<SoundLock> guard(system.lock);
            // A cursor that moves at every query makes each pass find free space to refill.
            for (auto& buffer : device->buffers)
                buffer->cursorStep = 40000;
        }
        a->play(1);
        b->play(0);
        a->reset();
        a->play(1);
        system.setMasterVolume(0.5f, 1);
        b->stop();
        system.destroySound(b);
        a->play(0);
        system.destroySound(a);
        std::lock_guard<SoundLock> guard(system.lock);
        // Dropping the old states keeps the next round's cursorStep loop to its two new buffers.
        device->buffers.clear();
    }
    done = true;
    streaming.join();
    // Each round empties the two entries it filled and the next round reuses them, so two entries
    // remain.
    EXPECT_EQ(2u, system.registryCount());
}

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST_F(PlayerTest, TheStreamingThreadRefillsUntilShutdownEndsIt)
{
    ScratchSoundFile file(monoWave(3 * kRingBytes), "wav");
    SoundPlayer* sound = create(file.path(), 0);
    ASSERT_NE(nullptr, sound);
    std::shared_ptr<BufferState> buffer = device->buffers.at(0);
    // A moving cursor gives the thread free space on every pass.
    buffer->cursorStep = 40000;
    sound->play(1);
    ASSERT_TRUE(system.startStreaming());
    ASSERT_TRUE(system.startStreaming()) << "a second start keeps the running thread";

    const auto deadline = steady_clock::now() + milliseconds(5000);
    size_t refills = 0;
    while (refills < 2 && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(10));
        std::lock_guard<SoundLock> guard(system.lock);
        // Read under the lock because the thread appends to locks.
        refills = buffer->locks.size() - 1; // the first lock is the load's
    }
    ASSERT_GE(refills, 2u) << "the thread refills, pass after pass";

    const auto start = steady_clock::now();
    EXPECT_TRUE(system.shutdown());
    // stallWait bounds how long shutdown waits for a pass; a thread between passes stops well
    // within it.
    EXPECT_LT(steady_clock::now() - start, system.stallWait) << "a thread between passes ends at once";
    EXPECT_EQ(nullptr, system.streamThread);
    EXPECT_TRUE(buffer->released);
    EXPECT_EQ(nullptr, system.device);
    EXPECT_EQ(nullptr, system.findSound(file.path()));
}

// The program's end with the streaming thread stuck in a device call that
// holds the system's lock: the music's reset and release and the shutdown
// return after one bounded wait, and free nothing the stuck pass uses.
TEST_F(PlayerTest, TheEndDoesNotWaitForAStreamingThreadStuckInTheDevice)
{
    ScratchSoundFile file(monoWave(3 * kRingBytes), "wav");
    SoundSlot slot(system);
    ASSERT_TRUE(slot.load(file.path(), true));
    Sound* sound = slot.sound;
    std::shared_ptr<BufferState> buffer = device->buffers.at(0);
    slot.play();
    // Shortened so that the bounded waits below finish quickly.
    system.stallWait = milliseconds(1000);
    auto gate = std::make_shared<Gate>();
    gate->close();
    // Set on the existing buffer directly, since the device's gate reaches only buffers created
    // after it is set.
    buffer->cursorGate = gate;
    ASSERT_TRUE(system.startStreaming());
    // From here on, the streaming pass is held inside playCursor.
    ASSERT_TRUE(gate->waitForAHeldCall(milliseconds(5000))) << "the pass reached the device";

    std::atomic<bool> ended{false};
    bool shutDown = true;
    steady_clock::duration took{};
    // The end runs on its own thread so that the test can give up after 10 s instead of hanging
    // with it.
    std::thread ending([&] {
        const auto start = steady_clock::now();
        slot.reset();
        slot.release();
        shutDown = system.shutdown();
        took = steady_clock::now() - start;
        ended = true;
    });
    const auto deadline = steady_clock::now() + milliseconds(10000);
    while (!ended && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    // Read before the gate opens, so an end that needed the stuck call to return counts as late.
    const bool endedInTime = ended;
    gate->open(); // the stuck call returns, so that every thread can finish
    ending.join();

    ASSERT_TRUE(endedInTime) << "the end waited for the stuck streaming pass";
    EXPECT_FALSE(shutDown);
    // At least one stallWait and less than two: one timed wait for the whole sequence.
    EXPECT_GE(took, system.stallWait);
    EXPECT_LT(took, 2 * system.stallWait) << "one bounded wait, not one per step";
    EXPECT_EQ(nullptr, slot.sound);

    // The pass has its call back and the thread, asked to stop, ends. What
    // it used was left alone; a second shutdown now finishes the work.
    ASSERT_NE(nullptr, system.streamThread);
    // With its call returned the thread can stop; until then shutdown had left the sound, the
    // buffer and the device in place.
    ASSERT_TRUE(system.streamThread->stop(milliseconds(5000)));
    EXPECT_EQ(sound, system.findSound(file.path()));
    EXPECT_FALSE(buffer->released);
    EXPECT_NE(nullptr, system.device);
    // Nothing is in use any more, so this shutdown succeeds and releases everything.
    EXPECT_TRUE(system.shutdown());
    EXPECT_TRUE(buffer->released);
    EXPECT_EQ(nullptr, system.device);
}
