// The layout of the PCM bytes a sound source hands out: field for field the
// system's WAVEFORMATEX, so that the player can give it to the sound device
// unchanged.
#pragma once

#include <cstdint>

constexpr uint16_t kFormatPcm = 1;

struct PcmFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};
