// Doubles for the controls' surroundings: a Display that records every call
// and composes into a back buffer of its own, a platform with a settable
// clock, button and cursor, a font with a fixed glyph grid, and the shared
// control pictures in a media folder of the test's own.
#pragma once

#include "Control.h"
#include "Display.h"
#include "Font.h"
#include "InputState.h"
#include "Surface.h"
#include "UiPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Bgr {
    uint8_t b = 0, g = 0, r = 0;
    bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
    bool operator!=(const Bgr& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const Bgr& c)
{
    return out << "(b" << int(c.b) << " g" << int(c.g) << " r" << int(c.r) << ")";
}

// Solid colours of the test pictures (24-bit, drawn at full strength they
// replace the pixels under them exactly).
constexpr Bgr kCheckColour{10, 200, 30};
constexpr Bgr kScrollerColour{200, 100, 50};
constexpr Bgr kCaretColour{1, 2, 250};
constexpr int kScrollerHeight = 5;

void fillSolid(Surface& surface, int width, int height, Bgr colour);
std::string tgaBytes(int width, int height, Bgr colour);
void writeFile(const std::string& path, const std::string& bytes);

class RecordingDisplay : public Display {
public:
    struct Call {
        const Surface* surface = nullptr;
        int32_t x = 0, y = 0;
        Rect part;        // the whole picture for drawImage
        bool whole = true; // drawImage rather than drawImagePart
        Rect clip;
        float alpha = 1.0f;
    };

    RecordingDisplay() { back.create(550, 440, PixelFormat::Bgr24, true); back.clear(); clip = full(); }

    bool attach(void*) override { return true; }
    void drawImagePart(Surface& surface, int32_t x, int32_t y, const Rect& part, float alpha) override
    {
        calls.push_back(Call{&surface, x, y, part, false, clip, alpha});
        if (alpha != 0.0f) // as the presenter: changes no pixel, so skipped
            back.blitPart(surface, x, y, part, alpha, &clip);
    }
    void drawImage(Surface& surface, int32_t x, int32_t y, float alpha) override
    {
        calls.push_back(Call{&surface, x, y, Rect{0, 0, surface.width(), surface.height()}, true, clip, alpha});
        if (alpha != 0.0f)
            back.blit(surface, x, y, alpha, &clip);
    }
    void setClip(const Rect* rect) override { clip = rect ? *rect : full(); }
    void present() override {}
    void createBackBuffer(const Rect&) override {}

    Rect full() const { return Rect{0, 0, back.width(), back.height()}; }
    // Top-down coordinates.
    Bgr pixel(int x, int y) const;
    void fill(Bgr colour);

    Surface back;
    Rect clip;
    std::vector<Call> calls;
};

class FakePlatform : public UiPlatform {
public:
    void setCursor(CursorKind kind) override { cursors.push_back(kind); }
    uint32_t milliseconds() override { return now; }
    bool leftButtonDown() override { return buttonDown; }

    std::vector<CursorKind> cursors;
    uint32_t now = 0;
    bool buttonDown = false;
};

// Every printable character is kGlyphWidth wide (the space kSpaceWidth) and
// kLineHeight high; characters sit in a grid of 32 per atlas row, which lets
// textRuns() read the drawn text back from the atlas positions.
constexpr int kGlyphWidth = 6;
constexpr int kSpaceWidth = 4;
constexpr int kLineHeight = 12;
void makeGridFont(Font& font);

struct TextRun {
    int32_t x = 0, y = 0;
    std::string text;
    Rect clip;
};
// Consecutive glyph draws of `font` on one row, joined into strings.
std::vector<TextRun> textRuns(const RecordingDisplay& display, const Font& font);

// The media folder holding the shared pictures of check box, slider and
// caret; made once per run, before the first build.
const std::string& testMediaFolder();

// Installs the doubles for one test and removes them afterwards.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void moveMouse(Control& root, int32_t x, int32_t y)
    {
        setMousePosition(x, y);
        root.mouse(2);
    }
    bool mouseAt(Control& root, int event, int32_t x, int32_t y)
    {
        setMousePosition(x, y);
        return root.mouse(event);
    }

    RecordingDisplay screen;
    FakePlatform platform;
};
