/*
 * Implements the test doubles: solid pictures in memory and as TGA bytes, pixel reads and fills on
 * the recording display's back buffer, a block font whose atlas positions identify characters, and
 * the reader that turns recorded glyph draws back into text. The media folder is made once per run
 * in the temp directory. UiTest::SetUp points the program at it and installs the display and
 * platform, and TearDown removes them again.
 */
#include "UiTestSupport.h"

#include "MediaFolder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

void fillSolid(Surface& surface, int width, int height, Bgr colour)
{
    surface.create(static_cast<uint16_t>(width), static_cast<uint16_t>(height), PixelFormat::Bgr24, false);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = surface.pixelAddress(x, row);
            p[0] = colour.b;
            p[1] = colour.g;
            p[2] = colour.r;
        }
    }
}

// Bytes 12 to 15 hold width and height, low byte first, and each pixel follows as blue, green,
// red, so 460 by 30 gives 18 + 41400 bytes.
std::string tgaBytes(int width, int height, Bgr colour)
{
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 24;
    for (int i = 0; i < width * height; ++i) {
        bytes.push_back(static_cast<char>(colour.b));
        bytes.push_back(static_cast<char>(colour.g));
        bytes.push_back(static_cast<char>(colour.r));
    }
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed assertion returns from writeFile only; the calling test carries on.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

Bgr RecordingDisplay::pixel(int x, int y) const
{
    // The buffer's rows run bottom-up, so top-down y 0 reads row 439 of the 440.
    const uint8_t* p = back.pixelAddress(x, back.height() - 1 - y);
    return Bgr{p[0], p[1], p[2]};
}

void RecordingDisplay::fill(Bgr colour)
{
    // One row by pixels, the others copied from it.
    for (int x = 0; x < back.width(); ++x) {
        uint8_t* p = back.pixelAddress(x, 0);
        p[0] = colour.b;
        p[1] = colour.g;
        p[2] = colour.r;
    }
    for (int y = 1; y < back.height(); ++y)
        std::memcpy(back.pixelAddress(0, y), back.pixelAddress(0, 0), size_t{back.width()} * 3);
}

void makeGridFont(Font& font)
{
    FontRaster raster;
    raster.pixels.assign(FontRaster::kSize * FontRaster::kSize, 0);
    for (int i = 0; i < Font::kCharCount; ++i) {
        Glyph& cell = raster.cells[i];
        // Cells lie 8 columns apart, wider than any glyph, and kLineHeight + 1 rows apart, so each
        // glyph has its own atlas corner: glyph 33 sits at (8, 13).
        cell.x = (i % 32) * 8;
        cell.y = (i / 32) * (kLineHeight + 1);
        cell.width = i == 0 ? kSpaceWidth : kGlyphWidth;
        cell.height = kLineHeight;
        for (int y = cell.y; y < cell.y + cell.height; ++y)
            for (int x = cell.x; x < cell.x + cell.width; ++x)
                raster.pixels[static_cast<size_t>(y) * FontRaster::kSize + x] = 0xFFFFFFFF;
    }
    raster.lineHeight = kLineHeight;
    font.load(raster, Colour(255, 255, 255, 255));
}

std::vector<TextRun> textRuns(const RecordingDisplay& display, const Font& font)
{
    std::vector<TextRun> runs;
    int32_t nextX = 0;
    for (const RecordingDisplay::Call& call : display.calls) {
        // Glyphs are the partial draws from this font's atlas; whole-image draws and draws of
        // other pictures are skipped.
        if (call.surface != &font.atlas() || call.whole)
            continue;
        char character = '?';
        for (int c = Font::kFirstChar; c < Font::kFirstChar + Font::kCharCount; ++c) {
            const Glyph& g = font.glyph(static_cast<uint8_t>(c));
            // The character is the one whose atlas corner matches the drawn part's corner; no
            // match gives '?'.
            if (g.x == call.part.x && g.y == call.part.y) {
                character = static_cast<char>(c);
                break;
            }
        }
        // A run goes on only on the same row and where the last glyph ended: after one at x 35
        // with width 6, the next must start at 41. Each run keeps its first glyph's clip.
        if (runs.empty() || runs.back().y != call.y || call.x != nextX)
            runs.push_back(TextRun{call.x, call.y, "", call.clip});
        runs.back().text.push_back(character);
        nextX = call.x + call.part.width;
    }
    return runs;
}

namespace {
class MediaFolderOnDisk {
public:
    MediaFolderOnDisk()
    {
        root_ = std::filesystem::temp_directory_path() /
                ("kfr-ui-test-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(root_);
        folder_ = (root_ / "Media").string();
        // The program joins folder and name with a backslash; on this host
        // that is part of the file's name.
        writeFile(folder_ + "\\text_icon_on.tga", tgaBytes(20, 20, kCheckColour));
        writeFile(folder_ + "\\scroller.tga", tgaBytes(22, kScrollerHeight, kScrollerColour));
        writeFile(folder_ + "\\edit_cursor.tga", tgaBytes(2, 20, kCaretColour));
    }
    ~MediaFolderOnDisk()
    {
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing while the static is destroyed
        // at program exit.
        std::filesystem::remove_all(root_, ignored);
    }
    const std::string& folder() const { return folder_; }

private:
    std::filesystem::path root_;
    std::string folder_;
};
} // namespace

const std::string& testMediaFolder()
{
    // Made on the first call and removed at program end, so every fixture shares the same
    // pictures.
    static MediaFolderOnDisk media;
    return media.folder();
}

void UiTest::SetUp()
{
    setMediaFolder(testMediaFolder());
    setDisplay(&screen);
    setUiPlatform(&platform);
    setMousePosition(0, 0);
    setKeyHeld(false);
}

void UiTest::TearDown()
{
    // screen and platform are fixture members and go away with it, so they are unhooked here.
    setDisplay(nullptr);
    setUiPlatform(nullptr);
    setKeyHeld(false);
}
