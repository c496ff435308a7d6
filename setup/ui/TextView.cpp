/*
 * Reads a text file into wrapped lines, sizes a child ScrollBar to them in build, and draws the
 * lines that fall inside the inner area at the bar's current position. The bar's callback does
 * nothing; the view reads scrollBar->position afresh on each draw. setFont and loadFile come
 * before build, because build derives the content height from the line count and the font's line
 * height.
 */
#include "TextView.h"

#include "Display.h"
#include "Font.h"
#include "ScrollBar.h"

#include <cstdio>
#include <memory>

namespace {
constexpr int kReadSize = 1024; // 1023 characters and the terminating zero

// Registered for the scroll bar, so that its callback index refers to an action that does nothing.
int ignore(Control&)
{
    return 0;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

bool TextView::loadFile(const std::string& path)
{
    if (!font)
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return false;

    char buffer[kReadSize];
    std::vector<LinePair> pairs;
    // fgets keeps the newline, so it goes to layout with the text. A physical line longer than
    // 1023 bytes arrives in pieces that are laid out separately. Lines are appended, so a second
    // call adds to the lines of the first file.
    while (std::fgets(buffer, kReadSize, file.get())) {
        const std::string line(buffer);
        pairs.clear();
        font->layout(rect, 1, line.c_str(), pairs);
        size_t start = 0;
        for (const LinePair& pair : pairs) {
            // Each count is clamped to what is left of the line, so start never passes line.size()
            // and substr cannot throw. A negative count takes nothing.
            const size_t count = pair.count > 0 ? static_cast<size_t>(pair.count) : 0;
            const size_t available = line.size() - start;
            lines.push_back(line.substr(start, count < available ? count : available));
            start += count < available ? count : available;
        }
    }
    return true;
}

bool TextView::mouse(int event)
{
    Control::mouse(event);
    return false;
}

bool TextView::build()
{
    // Margins of 15 pixels on the left, 10 at the top and bottom, and 40 on the right for the
    // scroll bar, which makes the inner area 55 narrower in all.
    inner = Rect{rect.x + 15, rect.y + 10, rect.width - 55, rect.height - 20};
    if (!scrollBar) {
        scrollBar = addChild(std::make_unique<ScrollBar>());
        scrollBar->callbackIndex = addCallback(ignore);
    }
    scrollBar->rect = Rect{rect.x + rect.width - 20, rect.y, 22, rect.height};
    if (font) {
        // Example: 50 lines of 16 pixels give 800, and a view 300 high then gives a
        // visibleFraction of 0.375. No lines gives 1, so scroll never divides by 0.
        const int32_t height = static_cast<int32_t>(lines.size()) * font->lineHeight();
        scrollBar->contentHeight = height != 0 ? height : 1;
        scrollBar->step = font->lineHeight();
        scrollBar->viewHeight = rect.height;
        if (scrollBar->contentHeight > 0)
            scrollBar->visibleFraction =
                static_cast<float>(scrollBar->viewHeight) / static_cast<float>(scrollBar->contentHeight);
        // Every build with a font starts the view at the top again.
        scrollBar->position = 0.0f;
    }
    scrollBar->build();
    return true;
}

bool TextView::draw()
{
    if (!font)
        return false;
    Display* target = display();
    if (!target)
        return true;

    target->setClip(&inner);
    const int32_t count = static_cast<int32_t>(lines.size());
    const float position = scrollBar ? scrollBar->position : 0.0f;
    const float f = position * static_cast<float>(count);
    int32_t first = static_cast<int32_t>(f);
    int32_t y = static_cast<int32_t>(static_cast<float>(inner.y) -
                                     (f - static_cast<float>(first)) * static_cast<float>(font->lineHeight()));
    for (; y <= inner.y + inner.height && first < count; ++first, y += font->lineHeight()) {
        // A text shorter than the view scrolls to negative positions: the
        // rows before the first line stay empty.
        if (first >= 0)
            font->drawText(inner.x, y, lines[static_cast<size_t>(first)].c_str());
    }
    // The slider sets its own clip, so the clip is cleared only after the slider has drawn.
    if (scrollBar)
        scrollBar->draw();
    target->setClip(nullptr);
    return true;
}
