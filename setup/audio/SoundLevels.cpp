/*
 * Converts between the player's linear values and the device's integer scales. A volume or pan is
 * first quantised to one of 256 steps, then mapped through a log curve. The inverse functions undo
 * the curve back to that step.
 */
#include "SoundLevels.h"

#include <cmath>

namespace {

// Steps of the 8-bit level scale 0 .. 255; out-of-range or NaN inputs end at
// the nearer limit instead of overflowing the conversion.
int32_t stepFor(float product)
{
    float n = std::nearbyint(product * 255.0f);
    if (!(n >= 0.0f))
        return 0;
    if (n > 255.0f)
        return 255;
    return static_cast<int32_t>(n);
}

int32_t curve(int32_t n)
{
    // Example: n = 15 gives log2(16) = 4, 1 + 4.5 = 5.5 and log10(5.5) ≈ 0.7404, so 7404 − 10000 =
    // −2596.
    const float scaled = static_cast<float>(10000.0 * std::log10(1.0 + 9.0 / 8.0 * std::log2(1.0 + n)));
    return static_cast<int32_t>(std::nearbyint(scaled)) - 10000;
}

int32_t inverseCurve(int32_t value)
{
    const double s = std::pow(10.0, value / 10000.0) - 1.0;
    // Undoes curve() from its offset value: 7404 gives s = 4.5, then 2^4 − 1 = 15.
    return static_cast<int32_t>(std::nearbyint(std::pow(2.0, 8.0 * s / 9.0) - 1.0));
}

} // namespace

int32_t attenuationForLevel(float level, float master)
{
    return curve(stepFor(level * master));
}

float levelForAttenuation(int32_t attenuation, float master, float fallback)
{
    // Dividing by a zero master is impossible, so the caller's value is kept.
    if (master == 0.0f)
        return fallback;
    return static_cast<float>(inverseCurve(attenuation + 10000)) / 255.0f / master;
}

int32_t panValue(float pan)
{
    if (pan == 0.0f || std::isnan(pan))
        return 0;
    // Example: pan 0.5 rounds 127.5 to the even step 128; curve(128) ≈ −512; the positive pan
    // flips it to 512.
    const int32_t m = curve(stepFor(1.0f - std::fabs(pan)));
    return pan > 0.0f ? -m : m;
}

float panForValue(int32_t value)
{
    if (value == 0)
        return 0.0f;
    const int32_t magnitude = value < 0 ? -value : value;
    const float n = static_cast<float>(inverseCurve(10000 - magnitude));
    const float side = 1.0f - n / 255.0f;
    return value < 0 ? -side : side;
}

uint32_t frequencyForRatio(float ratio)
{
    const float hertz = std::nearbyint(ratio * 44100.0f);
    // The negated test also sends NaN to the lower limit.
    if (!(hertz >= 100.0f))
        return 100;
    if (hertz > 100000.0f)
        return 100000;
    return static_cast<uint32_t>(hertz);
}

float ratioForFrequency(uint32_t hertz)
{
    return (static_cast<float>(hertz) - 100.0f) / 44100.0f;
}
