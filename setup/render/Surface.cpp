#include "Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

int bytesPerPixel(PixelFormat format)
{
    return format == PixelFormat::Bgra32 ? 4 : 3;
}

namespace {

constexpr size_t kTgaHeaderSize = 18;

// Strides are 16-bit: wider rows cannot be described.
bool strideFor(uint16_t width, PixelFormat format, bool alignRows, uint16_t& stride)
{
    const uint32_t bytes = bytesPerPixel(format);
    const uint32_t value = alignRows ? (bytes * 8 * width + 31) / 32 * 4 : bytes * width;
    if (value > 0xFFFF)
        return false;
    stride = static_cast<uint16_t>(value);
    return true;
}

struct TgaHeader {
    uint16_t width = 0;
    uint16_t height = 0;
    PixelFormat format = PixelFormat::Bgr24;
    uint16_t stride = 0;
    size_t pixelBytes = 0;
};

// Accepts uncompressed true-colour (2) or grey (3) images without a colour
// map, of 24 or 32 bits per pixel; the image ID length and the descriptor
// (origin bits included) are not consulted.
bool parseTgaHeader(const uint8_t* h, TgaHeader& header)
{
    const uint8_t colourMapType = h[1];
    const uint8_t imageType = h[2];
    if (colourMapType != 0 || (imageType != 2 && imageType != 3))
        return false;
    header.width = static_cast<uint16_t>(h[12] | h[13] << 8);
    header.height = static_cast<uint16_t>(h[14] | h[15] << 8);
    switch (h[16]) {
    case 32: header.format = PixelFormat::Bgra32; break;
    case 24: header.format = PixelFormat::Bgr24; break;
    default: return false;
    }
    if (!strideFor(header.width, header.format, false, header.stride))
        return false;
    header.pixelBytes = static_cast<size_t>(header.stride) * header.height;
    return header.pixelBytes <= kMaxTgaPixelBytes;
}

// A buffer of `bytes` zero bytes; false when memory runs out.
bool zeroedPixels(size_t bytes, std::vector<uint8_t>& pixels)
{
    try {
        pixels.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The opacity held to [0, 1] (NaN counts as 0), so that the weights
// trunc(alpha x 256) and trunc((1 - alpha) x 256) are defined conversions.
float heldOpacity(float alpha)
{
    if (!(alpha > 0.0f))
        return 0.0f;
    return alpha > 1.0f ? 1.0f : alpha;
}

// Row functions: addresses of the lowest clipped rows, both strides, the two
// weights, the clipped size; rows are walked upwards.
using RowFunction = bool (*)(const uint8_t* source, int32_t sourceStride, uint8_t* dest, int32_t destStride,
                             int32_t weight, int32_t inverseWeight, int32_t width, int32_t height);

bool blendBgraOnBgr(const uint8_t* source, int32_t sourceStride, uint8_t* dest, int32_t destStride,
                    int32_t weight, int32_t, int32_t width, int32_t height)
{
    if (source == nullptr || dest == nullptr)
        return false;
    const uint32_t w = static_cast<uint32_t>(weight);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* s = source + static_cast<ptrdiff_t>(sourceStride) * row;
        uint8_t* d = dest + static_cast<ptrdiff_t>(destStride) * row;
        for (int32_t i = 0; i < width; ++i, s += 4, d += 3) {
            const uint32_t a = (s[3] * w) >> 8;
            if (a == 0)
                continue; // (d x 256) >> 8 == d
            const uint32_t keep = 256 - a;
            d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (d[0] * keep + s[0] * a) >> 8));
            d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (d[1] * keep + s[1] * a) >> 8));
            d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (d[2] * keep + s[2] * a) >> 8));
        }
    }
    return true;
}

bool blendBgrOnBgr(const uint8_t* source, int32_t sourceStride, uint8_t* dest, int32_t destStride,
                   int32_t weight, int32_t inverseWeight, int32_t width, int32_t height)
{
    if (source == nullptr || dest == nullptr)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const uint32_t w = static_cast<uint32_t>(weight);
    const uint32_t keep = static_cast<uint32_t>(inverseWeight);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* s = source + static_cast<ptrdiff_t>(sourceStride) * row;
        uint8_t* d = dest + static_cast<ptrdiff_t>(destStride) * row;
        if (w == 256 && keep == 0) {
            std::memcpy(d, s, rowBytes);
            continue;
        }
        for (size_t i = 0; i < rowBytes; ++i)
            d[i] = static_cast<uint8_t>((d[i] * keep + s[i] * w) >> 8);
    }
    return true;
}

// Indexed by (source format, destination format).
RowFunction rowFunction(PixelFormat source, PixelFormat dest)
{
    if (dest != PixelFormat::Bgr24)
        return nullptr;
    return source == PixelFormat::Bgra32 ? blendBgraOnBgr : blendBgrOnBgr;
}

} // namespace

void Surface::create(uint16_t width, uint16_t height, PixelFormat format, bool alignRows)
{
    uint16_t stride = 0;
    if (!strideFor(width, format, alignRows, stride)) {
        // A row that a 16-bit stride cannot hold: the surface becomes empty.
        width = height = stride = 0;
    }
    width_ = width;
    height_ = height;
    stride_ = stride;
    format_ = format;
    const size_t size = static_cast<size_t>(stride) * height;
    if (size != pixels_.size()) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        pixels_.resize(size);
    }
}

void Surface::clear()
{
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
}

bool Surface::setImage(const std::string& fileName, bool deferLoad)
{
    fileName_ = fileName;
    return deferLoad ? true : loadTga(fileName);
}

void Surface::ensureLoaded()
{
    if (pixels_.empty() && !fileName_.empty())
        loadTga(fileName_);
}

// The pixels always come in a new zeroed buffer, so that the part a short
// file lacks is zero and never the picture the surface held before.
bool Surface::loadTga(const std::string& path)
{
    struct FileCloser {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    uint8_t h[kTgaHeaderSize];
    TgaHeader header;
    if (std::fread(h, 1, sizeof h, file.get()) != sizeof h || !parseTgaHeader(h, header))
        return false;
    std::vector<uint8_t> pixels;
    if (!zeroedPixels(header.pixelBytes, pixels))
        return false;
    // The end of the file may come early; a failing read is no picture.
    if (!pixels.empty())
        std::fread(pixels.data(), 1, pixels.size(), file.get());
    if (std::ferror(file.get()))
        return false;
    adopt(header.width, header.height, header.stride, header.format, std::move(pixels));
    return true;
}

bool Surface::loadTgaBytes(const uint8_t* data, size_t size)
{
    TgaHeader header;
    if (data == nullptr || size < kTgaHeaderSize || !parseTgaHeader(data, header))
        return false;
    std::vector<uint8_t> pixels;
    if (!zeroedPixels(header.pixelBytes, pixels))
        return false;
    const size_t present = std::min(size - kTgaHeaderSize, header.pixelBytes);
    std::copy(data + kTgaHeaderSize, data + kTgaHeaderSize + present, pixels.begin());
    adopt(header.width, header.height, header.stride, header.format, std::move(pixels));
    return true;
}

void Surface::adopt(uint16_t width, uint16_t height, uint16_t stride, PixelFormat format, std::vector<uint8_t> pixels)
{
    width_ = width;
    height_ = height;
    stride_ = stride;
    format_ = format;
    pixels_ = std::move(pixels);
}

uint8_t* Surface::pixelAddress(int x, int storedRow)
{
    if (pixels_.empty())
        return nullptr;
    return pixels_.data() + static_cast<ptrdiff_t>(bytesPerPixel(format_)) * x +
           static_cast<ptrdiff_t>(stride_) * storedRow;
}

const uint8_t* Surface::pixelAddress(int x, int storedRow) const
{
    return const_cast<Surface*>(this)->pixelAddress(x, storedRow);
}

namespace {

// The whole source is the part (0, 0, width, height), whose lowest row is
// stored row 0, so one routine serves both blits.
bool drawPart(Surface& dest, const Surface& source, int32_t x, int32_t y, const Rect& sourceRect, float alpha,
              const Rect* clip)
{
    const RowFunction rows = rowFunction(source.format(), dest.format());
    if (rows == nullptr)
        return false;
    // A part reaching outside its source would read past the picture.
    if (sourceRect.x < 0 || sourceRect.y < 0 || sourceRect.width < 0 || sourceRect.height < 0 ||
        int64_t{sourceRect.x} + sourceRect.width > source.width() ||
        int64_t{sourceRect.y} + sourceRect.height > source.height())
        return false;

    // The clip never reaches past the destination, whatever the caller set.
    const int64_t destWidth = dest.width(), destHeight = dest.height();
    int64_t cx = 0, cy = 0, cw = destWidth, ch = destHeight;
    if (clip != nullptr) {
        cx = std::max<int64_t>(0, clip->x);
        cy = std::max<int64_t>(0, clip->y);
        cw = std::min<int64_t>(destWidth, int64_t{clip->x} + clip->width) - cx;
        ch = std::min<int64_t>(destHeight, int64_t{clip->y} + clip->height) - cy;
    }

    int64_t tx = x, ty = y;
    int64_t w = sourceRect.width, h = sourceRect.height;
    int64_t cutLeft = 0;
    if (tx < cx) {
        cutLeft = cx - tx;
        w -= cutLeft;
        tx = cx;
    }
    if (ty < cy) {
        h -= cy - ty; // rows cut from the top
        ty = cy;
    }
    if (tx >= cx + cw || ty >= cy + ch)
        return true; // wholly right of or below the clip: nothing to draw
    w = std::min(w, cx + cw - tx);
    const int64_t cutBottom = h - std::min(h, cy + ch - ty);
    h -= cutBottom;
    // Also reached by a target wholly left of or above the clip.
    if (w <= 0 || h <= 0)
        return false;

    const uint8_t* from = source.pixelAddress(static_cast<int>(sourceRect.x + cutLeft),
                                              static_cast<int>(sourceRect.y + cutBottom));
    uint8_t* to = dest.pixelAddress(static_cast<int>(tx), static_cast<int>(destHeight - h - ty));
    alpha = heldOpacity(alpha);
    return rows(from, source.stride(), to, dest.stride(), static_cast<int32_t>(alpha * 256.0f),
                static_cast<int32_t>((1.0f - alpha) * 256.0f),
                static_cast<int32_t>(w), static_cast<int32_t>(h));
}

} // namespace

bool Surface::blit(Surface& source, int32_t x, int32_t y, float alpha, const Rect* clip)
{
    source.ensureLoaded();
    return drawPart(*this, source, x, y, Rect{0, 0, source.width(), source.height()}, alpha, clip);
}

bool Surface::blitPart(Surface& source, int32_t x, int32_t y, const Rect& sourceRect, float alpha, const Rect* clip)
{
    source.ensureLoaded();
    return drawPart(*this, source, x, y, sourceRect, alpha, clip);
}
