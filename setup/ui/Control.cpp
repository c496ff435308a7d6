/*
 * Implements the container. Each operation walks the children by index and ORs their results.
 * mouse and key run this control's callback for each child that reports true. Picture draws its
 * own pixels at the rectangle's corner.
 */
#include "Control.h"

#include "Display.h"
#include "InputState.h"

// The children vector of unique_ptrs destroys every child here.
Control::~Control() = default;

// The loops below index rather than iterate: an action may add children.

bool Control::draw()
{
    bool result = false;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->visible)
            result |= children[i]->draw();
    }
    return result;
}

bool Control::mouse(int event)
{
    bool result = false;
    for (size_t i = 0; i < children.size(); ++i) {
        Control& child = *children[i];
        // Only the rectangle is tested, so hidden children receive input too.
        if (!containsInclusive(child.rect, mouseX(), mouseY()))
            continue;
        const bool childResult = child.mouse(event);
        // The action runs straight after its child and before the next child is asked, so later
        // children see its effects.
        runCallback(child, childResult);
        result |= childResult;
    }
    return result;
}

bool Control::build()
{
    bool result = false;
    for (size_t i = 0; i < children.size(); ++i)
        result |= children[i]->build();
    return result;
}

bool Control::update()
{
    bool result = false;
    for (size_t i = 0; i < children.size(); ++i)
        result |= children[i]->update();
    return result;
}

bool Control::key(uint32_t code)
{
    bool result = false;
    for (size_t i = 0; i < children.size(); ++i) {
        Control& child = *children[i];
        const bool childResult = child.key(code);
        runCallback(child, childResult);
        result |= childResult;
    }
    return result;
}

void Control::addChild(Control* child)
{
    // A null child is ignored.
    if (!child)
        return;
    child->parent = this;
    children.emplace_back(child);
}

uint16_t Control::addCallback(Callback function)
{
    callbacks.push_back(function);
    // The first call on a control returns 0, the next 1, and so on.
    return static_cast<uint16_t>(callbacks.size() - 1);
}

bool Control::addPicture(const std::string& fileName)
{
    auto picture = std::make_unique<Picture>();
    // On failure the unique_ptr frees the picture, and nothing is added.
    if (!picture->setImage(fileName, false))
        return false;
    addChild(std::move(picture));
    return true;
}

void Control::runCallback(Control& child, bool result)
{
    // An index that names no entry (or an empty entry) runs nothing.
    if (!result || child.callbackIndex == NoCallback || child.callbackIndex >= callbacks.size())
        return;
    if (Callback function = callbacks[child.callbackIndex])
        function(child);
}

bool Picture::draw()
{
    // With no display, nothing is drawn but true is still returned.
    if (Display* target = display())
        target->drawImage(*this, rect.x, rect.y, alpha);
    return true;
}

bool Picture::build()
{
    return true;
}
