/*
 * Turns a progress fraction into a pixel width and a percentage string in setValue, and draw shows
 * them: first the bar picture clipped to the revealed width, then the text. build loads the
 * picture and font that draw uses. The constructor gives the text of progress 0, so a bar drawn
 * before any setValue already shows a percentage.
 */
#include "ProgressBar.h"

#include "Display.h"
#include "MediaFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

std::string progressPercentText(double progress)
{
    double percent = progress * double{98.9f} + double{1.1f};
    // A progress above 1 would otherwise show more than 100.
    if (percent > 100.0)
        percent = 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "(%3.1f%%)", percent);
    return text;
}

ProgressBar::ProgressBar()
    : percentText(progressPercentText(0.0))
{
}

bool ProgressBar::build()
{
    barImage.setImage(mediaPath("progress_bar.tga"), false);
    font.create("Arial", 8, Colour(211, 203, 192, 204), false);
    return true;
}

void ProgressBar::setValue(float progress)
{
    // The conversion below is only defined for values an int32 can hold.
    if (!(progress >= 0.0f))
        progress = 0.0f;
    const float width = std::trunc(static_cast<float>(rect.width) * progress);
    // Example: rect.width 400 and progress 0.51 give 204. A fraction so far above 1 that the
    // product leaves the int32 range is held at INT32_MAX.
    fillWidth = width < 2147483648.0f ? static_cast<int32_t>(width) : INT32_MAX;
    fillY = rect.y;
    percentText = progressPercentText(progress);
}

bool ProgressBar::draw()
{
    Display* target = display();
    if (target == nullptr)
        return true;
    // A width of 204 reveals 200 pixels, because integer division followed by multiplication by 8
    // rounds down to a whole step.
    const Rect revealed{rect.x, rect.y, fillWidth / 8 * 8, rect.height};
    target->setClip(&revealed);
    target->drawImage(barImage, rect.x, fillY, 1.0f);
    target->setClip(nullptr);
    font.drawText(percentX, percentY, percentText.c_str());
    return false;
}
