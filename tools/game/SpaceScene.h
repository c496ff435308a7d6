// The demo's picture: a planet under a deep-space sky with a starfield
// flying towards the viewer, rendered into 32-bit 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <vector>

class SpaceScene {
public:
    // A scene of width x height pixels (each at least 1).
    SpaceScene(int width, int height);

    // Moves the stars on by `seconds` of flight.
    void advance(double seconds);

    // Writes the frame into `pixels`: width * height values, rows top-down.
    void render(uint32_t* pixels) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Star {
        float x;
        float y;
        float z;
    };

    void respawn(Star& star, bool anyDepth);
    float random();
    void plot(uint32_t* pixels, int x, int y, int level) const;

    int width_;
    int height_;
    std::vector<uint32_t> sky_;
    std::vector<Star> stars_;
    uint32_t seed_ = 0x2545F491u;
};
