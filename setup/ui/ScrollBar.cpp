/*
 * Builds a scroll bar from three children whose callbacks act on their parent bar. The arrows move
 * the position by one step, and the slider's callback copies its dragged position into the bar.
 * scroll writes the clamped position back into the slider, so the bar and the slider agree.
 */
#include "ScrollBar.h"

#include "Button.h"
#include "Slider.h"

namespace {
// Valid only for controls that build() added to a ScrollBar; each callback in this file is
// registered only on such children.
ScrollBar& barOf(Control& child)
{
    return static_cast<ScrollBar&>(*child.parent);
}

int scrollUp(Control& arrow)
{
    barOf(arrow).scroll(true);
    return 0;
}

int scrollDown(Control& arrow)
{
    barOf(arrow).scroll(false);
    return 0;
}

int followSlider(Control& slider)
{
    barOf(slider).position = static_cast<Slider&>(slider).position;
    return 0;
}
} // namespace

bool ScrollBar::draw()
{
    return slider ? slider->draw() : true;
}

bool ScrollBar::build()
{
    if (!slider) {
        upArrow = addChild(std::make_unique<Button>());
        upArrow->callbackIndex = addCallback(scrollUp);
        downArrow = addChild(std::make_unique<Button>());
        downArrow->callbackIndex = addCallback(scrollDown);
        slider = addChild(std::make_unique<Slider>());
        slider->callbackIndex = addCallback(followSlider);
    }
    // Recomputed on every build, so a moved or resized bar lays its children out again. Example: y
    // 100 and height 300 put the up arrow at 100..121, the down arrow at 379..400 and the slider
    // track at 127 with height 247.
    upArrow->rect = Rect{rect.x, rect.y, rect.width, 21};
    downArrow->rect = Rect{rect.x, rect.y + rect.height - 21, rect.width, 21};
    slider->rect = Rect{rect.x, rect.y + 27, rect.width, rect.height - 53};
    slider->size = visibleFraction;
    Control::build();
    return true;
}

void ScrollBar::scroll(bool up)
{
    const int32_t signedStep = up ? -step : step;
    // Example: a step of 16 over a contentHeight of 800 moves the position by 0.02. A non-positive
    // contentHeight divides by 1 instead.
    position += static_cast<float>(signedStep) / static_cast<float>(contentHeight > 0 ? contentHeight : 1);
    position = clampScrollPosition(position, visibleFraction);
    if (slider)
        slider->position = position;
}
