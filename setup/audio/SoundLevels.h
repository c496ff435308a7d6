// The mappings between the player's linear levels and the device's
// logarithmic attenuation, pan and frequency values. nearest() rounds halves
// to the even neighbour.
#pragma once

#include <cstdint>

// Attenuation for level × master: n = nearest(level × master × 255) in
// 0 .. 255, then nearest(10000 × log10(1 + 9/8 × log2(1 + n))) − 10000.
// n = 255 gives 0, n = 0 gives −10000.
int32_t attenuationForLevel(float level, float master);
// The inverse, to the nearest step of n; `fallback` when master is 0 and the
// level cannot be recovered.
float levelForAttenuation(int32_t attenuation, float master, float fallback);

// 1.0 gives 10000 (right only), −1.0 gives −10000, 0 gives 0.
int32_t panValue(float pan);
float panForValue(int32_t value);

// nearest(ratio × 44100) clamped to 100 .. 100000.
uint32_t frequencyForRatio(float ratio);
// (hertz − 100) / 44100.
float ratioForFrequency(uint32_t hertz);
