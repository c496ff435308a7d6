/*
 * The presenter: a singleton that holds a 24-bit back buffer, which every draw call blits into
 * within the clip rectangle. It also holds three logo images and bitmap headers for the logos and
 * the back buffer. bind loads the logos before createBackBuffer, which builds the headers from the
 * logos' sizes. logoPositions anchors the logos to the bottom of a display: one left, one right
 * and one centred.
 */
#include "Presenter.h"

#include <algorithm>

namespace {

BitmapHeader headerFor(const Surface& surface)
{
    BitmapHeader header;
    header.size = sizeof(BitmapHeader);
    header.width = surface.width();
    header.height = surface.height(); // positive: rows bottom-up
    header.planes = 1;
    header.bitCount = 24;
    return header;
}

uint16_t sizeLimit(int32_t value)
{
    // Clamps to 0..65535. Example: -5 gives 0, and 70000 gives 65535.
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, 0xFFFF));
}

const char* const kLogoPaths[Presenter::LogoCount] = {
    "MainMedia\\logoL.tga",
    "MainMedia\\logoR.tga",
    "MainMedia\\logoM.tga",
};

} // namespace

Presenter& presenter()
{
    static Presenter instance;
    return instance;
}

void Presenter::bind(void* window, const Rect& client)
{
    destination_ = Rect{0, 0, client.width, client.height};
    for (int i = 0; i < LogoCount; ++i)
        loadLogo(static_cast<Logo>(i), kLogoPaths[i]);
    createBackBuffer(destination_);
    // window_ is set last, after the logos and back buffer exist.
    window_ = window;
}

bool Presenter::loadLogo(Logo which, const std::string& path)
{
    Surface& logo = logos_[which];
    // A logo that fails to load, is not 24-bit, or has a width that is not a multiple of 4 becomes
    // an empty 0 × 0 image. A width that is a multiple of 4 makes each 24-bit row a multiple of
    // four bytes.
    if (!logo.loadTga(path) || logo.format() != PixelFormat::Bgr24 || logo.width() % 4 != 0) {
        logo.create(0, 0, PixelFormat::Bgr24, false);
        return false;
    }
    return true;
}

void Presenter::createBackBuffer(const Rect& rect)
{
    destination_ = rect;
    // Bgr24 to match the 24-bit headers built below.
    backBuffer_.create(sizeLimit(rect.width), sizeLimit(rect.height), PixelFormat::Bgr24, true);
    backBuffer_.clear();
    for (int i = 0; i < LogoCount; ++i)
        headers_[i] = headerFor(logos_[i]);
    headers_[LogoCount] = headerFor(backBuffer_);
}

void Presenter::setClip(const Rect* rect)
{
    // A null pointer resets the clip to the whole back buffer.
    clip_ = rect != nullptr ? *rect : Rect{0, 0, backBuffer_.width(), backBuffer_.height()};
}

void Presenter::drawImage(Surface& surface, int32_t x, int32_t y, float alpha)
{
    // Fully transparent draws are skipped; any other alpha goes to the blit.
    if (alpha == 0.0f)
        return;
    backBuffer_.blit(surface, x, y, alpha, &clip_);
}

void Presenter::drawImagePart(Surface& surface, int32_t x, int32_t y, const Rect& sourceRect, float alpha)
{
    if (alpha == 0.0f)
        return;
    backBuffer_.blitPart(surface, x, y, sourceRect, alpha, &clip_);
}

std::array<Point, Presenter::LogoCount> Presenter::logoPositions(int32_t displayWidth, int32_t displayHeight) const
{
    std::array<Point, LogoCount> at;
    const Surface& left = logos_[LogoLeft];
    const Surface& right = logos_[LogoRight];
    const Surface& middle = logos_[LogoMiddle];
    at[LogoLeft] = Point{0, displayHeight - left.height()};
    at[LogoRight] = Point{displayWidth - right.width(), displayHeight - right.height()};
    // Example: a display 800 wide with a middle logo 200 wide gives x = 300. An empty logo sits at
    // the bottom edge with no size.
    at[LogoMiddle] = Point{(displayWidth - middle.width()) / 2, displayHeight - middle.height()};
    return at;
}
