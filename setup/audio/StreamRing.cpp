/*
 * Pure arithmetic for the streaming ring: frame-aligned sizing, the write offset, the bytes freed
 * by the play cursor and the end test.
 */
#include "StreamRing.h"

uint32_t ringBytesFor(uint16_t blockAlign)
{
    if (blockAlign == 0)
        return kRingBytes;
    // With blockAlign 6: 1048576 % 6 = 4, so the ring is 1048572 bytes.
    return kRingBytes - kRingBytes % blockAlign;
}

uint32_t ringOffset(uint64_t bytesWritten, uint32_t ringBytes)
{
    return static_cast<uint32_t>(bytesWritten % ringBytes);
}

uint32_t freedBytes(uint32_t writeOffset, uint32_t playCursor, uint32_t ringBytes)
{
    if (writeOffset <= playCursor)
        return playCursor - writeOffset;
    return playCursor + ringBytes - writeOffset;
}

bool streamEnded(uint64_t bytesWritten, uint32_t freed, uint32_t ringBytes, uint32_t totalBytes)
{
    return bytesWritten + freed >= static_cast<uint64_t>(ringBytes) + totalBytes;
}
