// A text colour: each component holds byte / 256, so 255 is 0.99609375.
// Colours are always built from bytes and turned back into the same bytes.
#pragma once

#include <cstdint>

struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    Colour() = default;
    // Each value is masked to 8 bits.
    Colour(int red, int green, int blue, int alpha)
        : r(fromByte(red)), g(fromByte(green)), b(fromByte(blue)), a(fromByte(alpha)) {}

    // trunc(component x 256), low 8 bits kept: 1.0 becomes 0.
    static uint8_t toByte(float component) { return static_cast<uint8_t>(static_cast<int32_t>(component * 256.0f) & 0xFF); }
    static float fromByte(int value) { return static_cast<float>(value & 0xFF) / 256.0f; }

    uint8_t redByte() const { return toByte(r); }
    uint8_t greenByte() const { return toByte(g); }
    uint8_t blueByte() const { return toByte(b); }
    uint8_t alphaByte() const { return toByte(a); }
};
