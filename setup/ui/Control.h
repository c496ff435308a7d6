// Base of every UI element and of the screens: a container of owned children
// that forwards drawing, input and frame updates to them, and runs the
// actions its children trigger from its own callback table.
#pragma once

#include "InputCodes.h"
#include "Rect.h"
#include "Surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Control;

// An action triggered by `child`; the result is not used (actions return 0).
using Callback = int (*)(Control& child);

constexpr uint16_t NoCallback = 0xFFFF;

class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Destroys every child.
    virtual ~Control();
    // Draws the visible children in list order.
    virtual bool draw();
    // Asks every child whose rectangle contains the mouse position, hidden or
    // not, in list order; runs the callback of each child that returns true.
    virtual bool mouse(int event);
    // Builds every child, hidden or not.
    virtual bool build();
    // Updates every child, once per frame before drawing.
    virtual bool update();
    // Asks every child without a hit test; runs callbacks as `mouse` does.
    // `code` is a virtual-key number (arrows, home, end, delete) or a
    // character code; both arrive unmarked, so "." and delete are both 46.
    virtual bool key(uint32_t code);

    // Appends `child` and takes ownership of it.
    void addChild(Control* child);
    template <class T>
    T* addChild(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        addChild(static_cast<Control*>(child.release()));
        return raw;
    }
    // Returns the new entry's index, for a child's `callbackIndex`.
    uint16_t addCallback(Callback function);
    // Loads `fileName` into a new Picture at (0, 0) and adds it as a child;
    // false (and nothing added) when the file cannot be loaded.
    bool addPicture(const std::string& fileName);

    Control* parent = nullptr;
    std::vector<std::unique_ptr<Control>> children;
    uint16_t callbackIndex = NoCallback;
    bool visible = true;
    Rect rect;
    std::vector<Callback> callbacks;
    Surface image;

protected:
    // Runs this control's callback for `child` when `result` asks for it.
    void runCallback(Control& child, bool result);
};

// A control that is itself its picture, drawn at (rect.x, rect.y).
class Picture : public Control, public Surface {
public:
    bool draw() override;
    bool build() override;

    float alpha = 1.0f;
};
