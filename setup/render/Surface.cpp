#include "Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The rules byte by byte, as written; the fast functions must match them.
namespace reference {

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

} // namespace reference

// Both weights come from one opacity in [0, 1], so weight + inverseWeight <=
// 256, and a pixel's own weight (alpha byte x weight) >> 8 is at most 255.
// Every blend sum is therefore at most 255 x 256: it fits in 16 bits, and
// after >> 8 it never exceeds 255, so the reference's min(255, ...) is idle.
namespace fast {

void blendBgraPixel(const uint8_t* s, uint8_t* d, uint32_t weight)
{
    const uint32_t a = (s[3] * weight) >> 8;
    const uint32_t keep = 256 - a;
    d[0] = static_cast<uint8_t>((d[0] * keep + s[0] * a) >> 8);
    d[1] = static_cast<uint8_t>((d[1] * keep + s[1] * a) >> 8);
    d[2] = static_cast<uint8_t>((d[2] * keep + s[2] * a) >> 8);
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes; returns how many pixels it blended
// (a multiple of four). The three-byte destination pixels are widened to four
// bytes on the way in and packed back on the way out. Compilers do not
// vectorise the 4-to-3 byte layout change themselves, so this is written out.
int32_t blendBgraGroups(const uint8_t* s, uint8_t* d, int32_t width, uint32_t weight)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_set1_epi16(static_cast<int16_t>(weight));
    const bool fullWeight = weight == 256; // then a pixel's weight is its alpha byte
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    const __m128i lowPixel = _mm_set1_epi64x(0x0000000000FFFFFFll);
    const __m128i highPixelWide = _mm_set1_epi64x(0x00FFFFFF00000000ll);
    const __m128i highPixelPacked = _mm_set1_epi64x(0x0000FFFFFF000000ll);
    const __m128i firstSix = _mm_set_epi64x(0, 0x0000FFFFFFFFFFFFll);
    const __m128i nextSix = _mm_set_epi64x(0x00000000FFFFFFFFll, static_cast<int64_t>(0xFFFF000000000000ull));

    const auto transparent = [&](__m128i pixels) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, alphaBytes), zero)) == 0xFFFF;
    };
    const auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };

    int32_t i = 0;
    for (; i + 4 <= width; i += 4, s += 16, d += 12) {
        const __m128i source = load(s);
        // Transparent pixels leave the destination as it is. Overlays have
        // long runs of them: after four, the next sixteen are tried at once.
        if (transparent(source)) {
            while (i + 20 <= width && transparent(_mm_or_si128(_mm_or_si128(load(s + 16), load(s + 32)),
                                                               _mm_or_si128(load(s + 48), load(s + 64))))) {
                i += 16;
                s += 64;
                d += 48;
            }
            continue;
        }

        // 12 destination bytes, then pixels 0 and 1 in the low half, 2 and 3
        // in the high half, then each pixel in its own 32-bit lane.
        uint32_t last = 0;
        std::memcpy(&last, d + 8, 4);
        const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)),
                                                 _mm_cvtsi32_si128(static_cast<int32_t>(last)));
        const __m128i halves = _mm_unpacklo_epi64(bytes, _mm_srli_si128(bytes, 6));
        const __m128i wide = _mm_or_si128(_mm_and_si128(halves, lowPixel),
                                          _mm_and_si128(_mm_slli_epi64(halves, 8), highPixelWide));

        __m128i blended[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i src = half == 0 ? _mm_unpacklo_epi8(source, zero) : _mm_unpackhi_epi8(source, zero);
            const __m128i dst = half == 0 ? _mm_unpacklo_epi8(wide, zero) : _mm_unpackhi_epi8(wide, zero);
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
            if (!fullWeight)
                a = _mm_srli_epi16(_mm_mullo_epi16(a, weights), 8);
            // (d x (256 - a) + s x a) >> 8 == d + floor((s - d) x a / 256), and
            // the high half of ((s - d) x 128) x (a x 2) is that floor.
            const __m128i difference = _mm_slli_epi16(_mm_sub_epi16(src, dst), 7);
            blended[half] = _mm_add_epi16(dst, _mm_mulhi_epi16(difference, _mm_add_epi16(a, a)));
        }
        // Back to three bytes a pixel; the fourth byte of each lane is dropped.
        const __m128i packed = _mm_packus_epi16(blended[0], blended[1]);
        const __m128i narrow = _mm_or_si128(_mm_and_si128(packed, lowPixel),
                                            _mm_and_si128(_mm_srli_epi64(packed, 8), highPixelPacked));
        const __m128i out = _mm_or_si128(_mm_and_si128(narrow, firstSix),
                                         _mm_and_si128(_mm_srli_si128(narrow, 2), nextSix));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), out);
        last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
        std::memcpy(d + 8, &last, 4);
    }
    return i;
}
#else
int32_t blendBgraGroups(const uint8_t*, uint8_t*, int32_t, uint32_t)
{
    return 0;
}
#endif

bool blendBgraOnBgr(const uint8_t* source, int32_t sourceStride, uint8_t* dest, int32_t destStride,
                    int32_t weight, int32_t, int32_t width, int32_t height)
{
    if (source == nullptr || dest == nullptr)
        return false;
    if (weight == 0)
        return true; // every pixel's own weight is 0
    const uint32_t w = static_cast<uint32_t>(weight);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* s = source + static_cast<ptrdiff_t>(sourceStride) * row;
        uint8_t* d = dest + static_cast<ptrdiff_t>(destStride) * row;
        for (int32_t i = blendBgraGroups(s, d, width, w); i < width; ++i)
            blendBgraPixel(s + 4 * static_cast<ptrdiff_t>(i), d + 3 * static_cast<ptrdiff_t>(i), w);
    }
    return true;
}

// In 16-bit lanes, which the products and their sum fit.
void blendBytes(const uint8_t* s, uint8_t* d, size_t count, uint16_t weight, uint16_t keep)
{
    for (size_t i = 0; i < count; ++i) {
        const auto kept = static_cast<uint16_t>(d[i] * keep);
        const auto added = static_cast<uint16_t>(s[i] * weight);
        d[i] = static_cast<uint8_t>(static_cast<uint16_t>(kept + added) >> 8);
    }
}

bool blendBgrOnBgr(const uint8_t* source, int32_t sourceStride, uint8_t* dest, int32_t destStride,
                   int32_t weight, int32_t inverseWeight, int32_t width, int32_t height)
{
    if (source == nullptr || dest == nullptr)
        return false;
    if (weight == 0 && inverseWeight == 256)
        return true; // (d x 256) >> 8 == d
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const bool copy = weight == 256 && inverseWeight == 0;
    const uint16_t w = static_cast<uint16_t>(weight);
    const uint16_t keep = static_cast<uint16_t>(inverseWeight);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* s = source + static_cast<ptrdiff_t>(sourceStride) * row;
        uint8_t* d = dest + static_cast<ptrdiff_t>(destStride) * row;
        if (copy) {
            std::memcpy(d, s, rowBytes);
            continue;
        }
        blendBytes(s, d, rowBytes, w, keep);
    }
    return true;
}

} // namespace fast

// Indexed by (source format, destination format).
RowFunction rowFunction(PixelFormat source, PixelFormat dest, BlendPath path)
{
    if (dest != PixelFormat::Bgr24)
        return nullptr;
    if (path == BlendPath::Reference)
        return source == PixelFormat::Bgra32 ? reference::blendBgraOnBgr : reference::blendBgrOnBgr;
    return source == PixelFormat::Bgra32 ? fast::blendBgraOnBgr : fast::blendBgrOnBgr;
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
              const Rect* clip, BlendPath path)
{
    const RowFunction rows = rowFunction(source.format(), dest.format(), path);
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

bool Surface::blit(Surface& source, int32_t x, int32_t y, float alpha, const Rect* clip, BlendPath path)
{
    source.ensureLoaded();
    return drawPart(*this, source, x, y, Rect{0, 0, source.width(), source.height()}, alpha, clip, path);
}

bool Surface::blitPart(Surface& source, int32_t x, int32_t y, const Rect& sourceRect, float alpha, const Rect* clip,
                       BlendPath path)
{
    source.ensureLoaded();
    return drawPart(*this, source, x, y, sourceRect, alpha, clip, path);
}
