// Arithmetic of the ring buffer through which long sounds are streamed.
// Offsets are byte positions inside the ring; bytesWritten counts every byte
// written since the sound was loaded or reset, so it is 64-bit and never
// wraps.
#pragma once

#include <cstdint>

// Sounds with at most this many PCM bytes are played from a static buffer.
constexpr uint32_t kStaticSoundLimit = 1048576;
// The ring of a streamed sound.
constexpr uint32_t kRingBytes = 1048576;

// The ring for a format: kRingBytes less a partial sample frame at its end,
// so that every refill region holds whole frames.
uint32_t ringBytesFor(uint16_t blockAlign);

// Write offset in the ring after `bytesWritten` bytes.
uint32_t ringOffset(uint64_t bytesWritten, uint32_t ringBytes);

// Bytes the play cursor has freed since the last refill: from the write
// offset up to the play cursor, across the ring's end when the cursor has
// wrapped. 0 when they are equal.
uint32_t freedBytes(uint32_t writeOffset, uint32_t playCursor, uint32_t ringBytes);

// For a sound that does not loop: true once the bytes played so far
// (bytesWritten − ringBytes after a refill) plus the bytes freed since the
// previous refill reach the end of the sound.
bool streamEnded(uint64_t bytesWritten, uint32_t freed, uint32_t ringBytes, uint32_t totalBytes);
