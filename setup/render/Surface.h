// A picture in memory, loaded from an uncompressed TGA file or created empty,
// and the two blending rules through which one surface is drawn on another.
// Rows are stored bottom-up (row 0 is the lowest row); drawing coordinates are
// top-down, and the blits convert.
#pragma once

#include "Rect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PixelFormat : uint8_t {
    Bgra32, // blue, green, red, alpha
    Bgr24,  // blue, green, red
};

int bytesPerPixel(PixelFormat format);

// How the blits combine pixels. `Fast` takes shortcuts that give the same
// bytes as `Reference`, the plain per-byte rule kept to check them against.
enum class BlendPath : uint8_t {
    Fast,
    Reference,
};

// The largest picture the TGA reader accepts, in pixel bytes (4096 x 4096 at
// 32 bits): a header alone must not make it allocate gigabytes.
constexpr size_t kMaxTgaPixelBytes = size_t{64} << 20;

class Surface {
public:
    Surface() = default;
    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Stride is width x bytes per pixel, or padded to a multiple of four
    // bytes when `alignRows`. The buffer is reallocated only when its size
    // changes; its contents are then undefined.
    void create(uint16_t width, uint16_t height, PixelFormat format, bool alignRows);
    void clear();

    // Stores the file name; loads at once unless `deferLoad` (then true).
    bool setImage(const std::string& fileName, bool deferLoad);
    void ensureLoaded();
    // On failure the surface keeps its size, format and pixels. A file
    // shorter than its header declares loads too: the pixels it lacks are 0,
    // never what the surface showed before.
    bool loadTga(const std::string& path);
    // The same from bytes already in memory (the file's whole content).
    bool loadTgaBytes(const uint8_t* data, size_t size);

    uint8_t* pixelAddress(int x, int storedRow);
    const uint8_t* pixelAddress(int x, int storedRow) const;

    // Draw `source` (or its part `sourceRect`, whose y is the stored row of
    // the part's lowest row) with its top-left corner at (x, y). Without a
    // clip the surface's own bounds clip. False when the formats have no
    // rule or the clipped region is empty in one dimension; true when drawn
    // or wholly outside the clip.
    bool blit(Surface& source, int32_t x, int32_t y, float alpha, const Rect* clip = nullptr,
              BlendPath path = BlendPath::Fast);
    bool blitPart(Surface& source, int32_t x, int32_t y, const Rect& sourceRect, float alpha,
                  const Rect* clip = nullptr, BlendPath path = BlendPath::Fast);

    uint16_t width() const { return width_; }
    uint16_t height() const { return height_; }
    uint16_t stride() const { return stride_; }
    PixelFormat format() const { return format_; }
    bool hasPixels() const { return !pixels_.empty(); }
    const std::string& fileName() const { return fileName_; }
    uint8_t* pixels() { return pixels_.empty() ? nullptr : pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

private:
    void adopt(uint16_t width, uint16_t height, uint16_t stride, PixelFormat format, std::vector<uint8_t> pixels);

    uint16_t width_ = 0;
    uint16_t stride_ = 0;
    uint16_t height_ = 0;
    PixelFormat format_ = PixelFormat::Bgr24;
    std::vector<uint8_t> pixels_;
    std::string fileName_;
};
