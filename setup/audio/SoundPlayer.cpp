/*
 * Drives one device buffer from a SoundSource. load() opens the source, then sizes either a static
 * buffer for the whole sound or a ring, and fills it. A static sound drops its source, so a set
 * source_ marks a streamed sound. The streaming thread calls update() to refill the part of the
 * ring the play cursor has passed. play, stop and reset switch kStreaming on or off. Each method
 * takes system_.lock, as update() does.
 */
#include "SoundPlayer.h"

#include "SoundLevels.h"
#include "SoundSystem.h"
#include "StreamRing.h"

#include <cstring>

namespace {

using Guard = std::lock_guard<SoundLock>;

// Reads one part of a region; the source's shortfall becomes silence.
void fillPart(SoundSource& source, uint8_t* part, uint32_t bytes, bool loop)
{
    if (part == nullptr || bytes == 0)
        return;
    // An all-ones loop argument asks the source to wrap; a negative result counts as no data.
    int got = source.read(part, static_cast<int32_t>(bytes), loop ? 0xFFFFFFFFu : 0u);
    if (got < 0)
        got = 0;
    if (static_cast<uint32_t>(got) < bytes)
        std::memset(part + got, 0, bytes - static_cast<uint32_t>(got));
}

} // namespace

SoundPlayer::~SoundPlayer()
{
    // Out of the registry first, so that no streaming pass can reach a sound
    // that is half destroyed.
    system_.unregisterSound(this);
    Guard guard(system_.lock);
    if (buffer_)
        buffer_->stop();
    buffer_.reset();
    source_.reset();
}

void SoundPlayer::fill(const LockedRegion& region)
{
    if (!source_)
        return;
    fillPart(*source_, region.first, region.firstBytes, looping());
    fillPart(*source_, region.second, region.secondBytes, looping());
}

bool SoundPlayer::refillWholeRing()
{
    LockedRegion region;
    if (!buffer_->lock(0, ringBytes_, region))
        return false;
    fill(region);
    buffer_->unlock(region);
    // bytesWritten_ counts the whole ring even when part of it is silence.
    bytesWritten_ += ringBytes_;
    ringFresh_ = true;
    ringLoops_ = looping();
    return true;
}

void SoundPlayer::load()
{
    // A unique_lock, because the failure path must unlock before reporting.
    std::unique_lock<SoundLock> guard(system_.lock);
    if (fileName.empty() || !system_.device)
        return;
    buffer_.reset();
    source_.reset();
    // Old buffer and source are dropped first, so any failure below leaves the sound silent.
    bytesWritten_ = 0;

    std::unique_ptr<SoundSource> source = createSoundSource(fileName);
    if (!source || source->open(fileName.c_str()) != 0) {
        SoundDevice* device = system_.device.get();
        const std::string path = fileName;
        guard.unlock(); // the message must not hold up the streaming thread
        device->reportBadFile(path);
        return;
    }

    // Category 1 is always streamed, whatever its size.
    const bool streamed = source->totalBytes > kStaticSoundLimit || category() == 1;
    const uint32_t bytes = streamed ? ringBytesFor(source->pcmFormat.blockAlign) : source->totalBytes;
    std::unique_ptr<SoundBuffer> buffer = system_.device->createBuffer(source->pcmFormat, bytes, streamed);
    // A buffer that cannot be created or locked leaves buffer_ and source_ empty and is not
    // reported.
    if (!buffer)
        return;
    LockedRegion region;
    if (!buffer->lock(0, bytes, region))
        return;
    // source_ must be set before fill(), which reads through it.
    source_ = std::move(source);
    fill(region);
    buffer->unlock(region);
    bytesWritten_ += bytes;
    buffer_ = std::move(buffer);
    if (streamed) {
        ringBytes_ = bytes;
        ringFresh_ = true;
        ringLoops_ = looping();
    } else {
        // A static buffer keeps no source. Without one, update() does nothing and play() loops
        // only on request.
        source_.reset();
    }
    // Applies the current level and category master to the new buffer.
    setVolume(level);
}

void SoundPlayer::release()
{
    Guard guard(system_.lock);
    if (buffer_)
        buffer_->stop();
    buffer_.reset();
}

void SoundPlayer::play(uint32_t loop)
{
    Guard guard(system_.lock);
    // Recorded even without a buffer, so a later load() fills and marks the ring with this flag.
    setFlag(kLooping, (loop & 1u) != 0);
    if (!buffer_)
        return;
    buffer_->restoreIfLost();
    // A sound shorter than its ring, filled before the loop flag was known,
    // holds silence after its end: fill it again with the repeats, so the
    // first round has no gap either.
    if (source_ && looping() && ringFresh_ && !ringLoops_ && source_->totalBytes < ringBytes_) {
        buffer_->setPosition(0);
        bytesWritten_ = 0;
        source_->rewind();
        refillWholeRing();
    }
    // A streamed ring must always wrap, because the streaming thread keeps refilling it; a static
    // buffer loops only on request.
    buffer_->play(looping() || source_ != nullptr);
    setFlag(kPlaying, true);
    if (source_)
        setFlag(kStreaming, true);
}

void SoundPlayer::stop()
{
    Guard guard(system_.lock);
    // Cleared before the buffer check, so the streaming thread stops refilling in every case.
    setFlag(kStreaming, false);
    if (!buffer_)
        return;
    buffer_->stop();
    setFlag(kPlaying, false);
}

void SoundPlayer::reset()
{
    Guard guard(system_.lock);
    setFlag(kStreaming, false);
    if (!buffer_)
        return;
    buffer_->stop();
    buffer_->setPosition(0);
    // A streamed sound is rewound and its ring prefilled, so the next play starts at the
    // beginning; for a static buffer the position alone suffices.
    if (source_) {
        bytesWritten_ = 0;
        source_->rewind();
        refillWholeRing();
    }
    setFlag(kPlaying, false);
}

void SoundPlayer::update()
{
    Guard guard(system_.lock);
    if (!buffer_ || !source_)
        return;
    uint32_t playCursor = 0;
    // A failed or out-of-range cursor skips this pass; the next pass tries again.
    if (!buffer_->playCursor(playCursor) || playCursor >= ringBytes_)
        return;
    // Refills from where the last write ended, over the span freedBytes reports the play cursor
    // has left behind.
    const uint32_t freed = freedBytes(ringOffset(bytesWritten_, ringBytes_), playCursor, ringBytes_);
    if (freed == 0)
        return;
    LockedRegion region;
    if (!buffer_->lock(ringOffset(bytesWritten_, ringBytes_), freed, region))
        return;
    fill(region);
    buffer_->unlock(region);
    bytesWritten_ += freed;
    // Once refilled, the ring no longer holds only the first fill, so play() will not refill it
    // again.
    ringFresh_ = false;
    if (!looping() && streamEnded(bytesWritten_, freed, ringBytes_, source_->totalBytes))
        reset();
}

void SoundPlayer::setVolume(float newLevel)
{
    Guard guard(system_.lock);
    level = newLevel;
    if (buffer_)
        buffer_->setVolume(attenuationForLevel(level, system_.masterLevel(category())));
}

float SoundPlayer::volume()
{
    Guard guard(system_.lock);
    int32_t attenuation = 0;
    // Reads the device's attenuation back. If the master is 0, the level stays as it was.
    if (buffer_ && buffer_->volume(attenuation))
        level = levelForAttenuation(attenuation, system_.masterLevel(category()), level);
    return level;
}

void SoundPlayer::setPan(float pan)
{
    Guard guard(system_.lock);
    panPosition = pan;
    if (buffer_)
        buffer_->setPan(panValue(pan));
}

float SoundPlayer::pan()
{
    Guard guard(system_.lock);
    int32_t value = 0;
    if (buffer_ && buffer_->pan(value))
        panPosition = panForValue(value);
    return panPosition;
}

void SoundPlayer::setFrequency(float ratio)
{
    Guard guard(system_.lock);
    if (buffer_)
        buffer_->setFrequency(frequencyForRatio(ratio));
}

float SoundPlayer::frequency()
{
    Guard guard(system_.lock);
    uint32_t hertz = 0;
    if (!buffer_ || !buffer_->frequency(hertz))
        return 100.0f;
    return ratioForFrequency(hertz);
}

bool SoundPlayer::isPlaying()
{
    Guard guard(system_.lock);
    // Only a sound marked playing asks the device, so a buffer that finished on its own clears
    // kPlaying here.
    if (!buffer_ || (flags & kPlaying) == 0)
        return false;
    setFlag(kPlaying, buffer_->isPlaying());
    return (flags & kPlaying) != 0;
}

Sound* SoundPlayer::duplicate()
{
    auto* copy = new SoundPlayer(system_);
    // Registration happens before the lock is taken.
    system_.registerSound(copy);
    bool streamed = false;
    {
        Guard guard(system_.lock);
        copy->fileName = fileName;
        copy->name = name;
        // The copy keeps category and loop flag but starts neither playing nor streaming.
        copy->flags = flags & (kCategoryMask | kLooping);
        copy->level = level;
        streamed = source_ != nullptr;
        if (!streamed && buffer_ && system_.device)
            copy->buffer_ = system_.device->duplicateBuffer(*buffer_);
    }
    // load() takes the lock itself, so it runs after the guard's scope has ended.
    if (streamed)
        copy->load();
    return copy;
}
