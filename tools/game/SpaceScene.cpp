/*
 * Renders a flight through a starfield over a fixed sky, as 0x00RRGGBB pixels. The constructor
 * computes the sky once into sky_ and scatters the stars. advance moves every star towards the
 * viewer and sends the ones that got too close back to the far plane. render copies the sky and
 * then projects each star as a streak that fades behind it. The stars come from a xorshift
 * generator with a fixed seed, so every run shows the same field.
 */
#include "SpaceScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kStarCount = 700;
// A star that starts at depth 1 reaches kNearest after about (1 - 0.03) / 0.22 = 4.4 s.
constexpr float kSpeed = 0.22f;    // depth units per second
constexpr float kNearest = 0.03f;  // stars closer than this start again far away
constexpr float kTrail = 0.025f;   // depth covered by a star's streak

uint32_t rgb(float r, float g, float b)
{
    // Each channel is clamped to 0..255 before packing, so light added by the glow, halo and rim
    // cannot spill into the next channel.
    auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Sky: night gradient down to the installer's teal, a nebula glow and a
// planet lit from the upper left with a thin bright atmosphere.
uint32_t skyPixel(int x, int y, int width, int height)
{
    const float fy = static_cast<float>(y) / static_cast<float>(height);
    // The gradient runs from (2, 6, 12) at the top to about (11, 35, 49) at the bottom.
    float r = 2 + 9 * fy, g = 6 + 29 * fy, b = 12 + 37 * fy;

    const float nx = (x - width * 0.28f) / (width * 0.35f);
    const float ny = (y - height * 0.3f) / (height * 0.3f);
    // Gaussian falloff: 1 at the glow's centre and about 0.37 one normalised radius away.
    const float glow = std::exp(-(nx * nx + ny * ny));
    r += 18 * glow;
    g += 40 * glow;
    b += 58 * glow;

    const float radius = height * 0.48f;
    const float dx = (x - width * 0.8f) / radius;
    // The planet's centre lies below the bottom edge, at 105 % of the height, so only its top cap
    // shows.
    const float dy = (y - height * 1.05f) / radius;
    const float d2 = dx * dx + dy * dy;
    if (d2 < 1.0f) {
        // dz is the height of the unit sphere at this point, so (dx, dy, dz) is the surface normal
        // used for the lighting.
        const float dz = std::sqrt(1.0f - d2);
        // The dot product of the normal with a light direction from the upper left, towards the
        // viewer; it is clamped so the dark side adds no negative light.
        const float light = std::max(0.0f, (-0.55f * dx - 0.6f * dy + 0.58f * dz));
        const float bands = 0.85f + 0.15f * std::sin(dy * 23.0f + dx * 4.0f);
        const float shade = (0.08f + 0.92f * light) * bands;
        r = 30 * shade + 4;
        g = 120 * shade + 8;
        b = 140 * shade + 12;
        // rim grows towards the disc's edge, where dz approaches 0, and is scaled by light, so
        // only the lit limb gets the bright atmosphere.
        const float rim = std::pow(1.0f - dz, 4.0f);
        g += 90 * rim * light;
        b += 110 * rim * light;
    } else {
        // Outside the disc the halo falls off by e^-18 per radius of distance; at 1.05 radii it is
        // about 0.41.
        const float halo = std::exp(-(std::sqrt(d2) - 1.0f) * 18.0f);
        g += 70 * halo;
        b += 90 * halo;
        r += 20 * halo;
    }
    return rgb(r, g, b);
}

} // namespace

SpaceScene::SpaceScene(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      sky_(static_cast<size_t>(width_) * static_cast<size_t>(height_))
{
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x)
            sky_[static_cast<size_t>(y) * width_ + x] = skyPixel(x, y, width_, height_);
    }
    stars_.resize(kStarCount);
    for (Star& star : stars_)
        respawn(star, true);
}

float SpaceScene::random()
{
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // Keeps the low 24 bits, which a float holds exactly, giving a value in [0, 1).
    return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void SpaceScene::respawn(Star& star, bool anyDepth)
{
    star.x = random() * 2.0f - 1.0f;
    star.y = random() * 2.0f - 1.0f;
    // At construction the stars fill the whole depth range; later respawns start at the far plane,
    // so no star appears suddenly near the viewer.
    star.z = anyDepth ? kNearest + random() * (1.0f - kNearest) : 1.0f;
}

void SpaceScene::advance(double seconds)
{
    // A long pause is clamped to 0.25 s, so the stars do not jump across the field.
    const float step = static_cast<float>(std::clamp(seconds, 0.0, 0.25)) * kSpeed;
    for (Star& star : stars_) {
        star.z -= step;
        if (star.z < kNearest)
            respawn(star, false);
    }
}

void SpaceScene::plot(uint32_t* pixels, int x, int y, int level) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint32_t& pixel = pixels[static_cast<size_t>(y) * width_ + x];
    // Each channel keeps the brighter of the pixel and the star's bluish white, so stars never
    // darken the sky or each other; level 255 gives at least (200, 235, 255).
    const int r = std::max<int>((pixel >> 16) & 0xFF, level * 200 / 255);
    const int g = std::max<int>((pixel >> 8) & 0xFF, level * 235 / 255);
    const int b = std::max<int>(pixel & 0xFF, level);
    pixel = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

void SpaceScene::render(uint32_t* pixels) const
{
    // sky_ holds width_ * height_ values, so pixels must have room for that many.
    std::memcpy(pixels, sky_.data(), sky_.size() * sizeof(uint32_t));
    const float cx = width_ * 0.5f, cy = height_ * 0.5f;
    // focal is 0.6 of the shorter side. A star at x = 1 and z = 1 lands 0.6 * min off centre, and
    // at z = 0.1 ten times as far, where plot drops it.
    const float focal = std::min(width_, height_) * 0.6f;
    for (const Star& star : stars_) {
        const float nearness = 1.0f - star.z;
        // Brightness grows with the square of nearness: 80 at the far plane and 255 at depth 0.
        const int level = static_cast<int>(80 + 175 * nearness * nearness);
        // The streak runs from where the star was a moment ago to where it is.
        for (int i = 0; i < 4; ++i) {
            // Points 1 to 3 lie up to 0.75 * kTrail deeper, where the star was a moment ago, and
            // are drawn at 3/4, 2/4 and 1/4 of the level.
            const float z = star.z + kTrail * static_cast<float>(i) / 4.0f;
            const int x = static_cast<int>(cx + star.x / z * focal);
            const int y = static_cast<int>(cy + star.y / z * focal);
            plot(pixels, x, y, level * (4 - i) / 4);
            // Stars in the nearest 30 % of the depth get a 2x2 head.
            if (i == 0 && nearness > 0.7f) {
                plot(pixels, x + 1, y, level);
                plot(pixels, x, y + 1, level);
                plot(pixels, x + 1, y + 1, level);
            }
        }
    }
}
