// Hand-made TGA files for tests: an 18-byte header and the pixel bytes.
#pragma once

#include <cstdint>
#include <string>

inline std::string tgaHeader(uint8_t colourMapType, uint8_t imageType, uint16_t width, uint16_t height,
                             uint8_t bitsPerPixel, uint8_t descriptor = 0)
{
    std::string h(18, '\0');
    h[1] = static_cast<char>(colourMapType);
    h[2] = static_cast<char>(imageType);
    h[12] = static_cast<char>(width & 0xFF);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 0xFF);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(bitsPerPixel);
    h[17] = static_cast<char>(descriptor);
    return h;
}

// A true-colour file whose pixel bytes count up from `seed`.
inline std::string tgaFile(uint16_t width, uint16_t height, uint8_t bitsPerPixel, uint8_t seed = 1,
                           uint8_t imageType = 2)
{
    std::string file = tgaHeader(0, imageType, width, height, bitsPerPixel);
    const size_t bytes = static_cast<size_t>(width) * height * (bitsPerPixel / 8);
    for (size_t i = 0; i < bytes; ++i)
        file.push_back(static_cast<char>(seed + i));
    return file;
}

// The same file cut after `pixelBytes` of its pixel bytes, as a copy broken
// off early leaves it.
inline std::string tgaCut(const std::string& file, size_t pixelBytes)
{
    return file.substr(0, 18 + pixelBytes);
}
