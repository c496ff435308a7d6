/*
 * Draws and drags the thumb from two fractions of the track's height, position and size. All
 * sliders share one picture, which is loaded when the first slider is built. Dragging here and
 * ScrollBar::scroll both keep the position inside the limits of clampScrollPosition.
 */
#include "Slider.h"

#include "Display.h"
#include "InputState.h"
#include "MediaFolder.h"
#include "UiPlatform.h"

float clampScrollPosition(float position, float size)
{
    if (position < 0.0f)
        position = 0.0f;
    // This check runs after the lower limit, so when size exceeds 1.01 the result is negative: a
    // size of 1.2 gives -0.19.
    if (position + size > 1.01f)
        position = 1.01f - size;
    return position;
}

Surface& Slider::scrollerPicture()
{
    static Surface picture;
    return picture;
}

bool Slider::draw()
{
    Display* target = display();
    if (!target)
        return true;
    const int32_t top = static_cast<int32_t>(static_cast<float>(rect.height) * position);
    int32_t length = static_cast<int32_t>(static_cast<float>(rect.height) * size);
    if (length > rect.y + rect.height - 20)
        length = 0;

    const Rect thumb{rect.x, rect.y + top, rect.width, length};
    target->setClip(&thumb);
    Surface& picture = scrollerPicture();
    const int32_t tile = picture.height();
    // A picture that failed to load has no height; without this check the offset would never
    // advance and the loop would not end.
    if (tile > 0) {
        for (int32_t offset = 0; offset < length; offset += tile)
            target->drawImage(picture, rect.x, rect.y + top + offset, 1.0f);
    }
    return true;
}

bool Slider::mouse(int event)
{
    if (event == MouseLeftDown) {
        pressY = mouseY();
        return true;
    }
    if (event != MouseMoved || !uiPlatform().leftButtonDown())
        return false;
    const int32_t dy = mouseY() - pressY;
    // Taking the new row as the next base makes each move add only its own rows. Example: a move
    // of 10 rows on a 200-pixel track adds 0.05.
    pressY = mouseY();
    // A track without height cannot be dragged along.
    if (rect.height > 0)
        position = clampScrollPosition(position + static_cast<float>(dy) / static_cast<float>(rect.height), size);
    return true;
}

bool Slider::build()
{
    Surface& picture = scrollerPicture();
    // Only a picture with neither a name nor pixels is loaded, so later sliders reuse what the
    // first one loaded.
    if (picture.fileName().empty() && !picture.hasPixels())
        picture.setImage(mediaPath("scroller.tga"), false);
    return true;
}
