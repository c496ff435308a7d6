// A text file broken into lines with a Font and shown clipped to an inner
// area, scrolled smoothly by a ScrollBar along its right edge.
#pragma once

#include "Control.h"

#include <string>
#include <vector>

class Font;
class ScrollBar;

class TextView : public Control {
public:
    // Both before build(); the font is not owned.
    void setFont(Font* value) { font = value; }
    // Reads the file a physical line (of at most 1023 bytes) at a time and
    // breaks each against the view's whole rectangle. False when the file
    // cannot be opened or no font is set.
    bool loadFile(const std::string& path);

    bool draw() override;
    // The scroll bar's dispatch; the view itself never asks for an action.
    bool mouse(int event) override;
    // Sets `inner`, creates the scroll bar (once) and sizes it to the text.
    bool build() override;

    Rect inner;
    std::vector<std::string> lines;
    Font* font = nullptr;
    ScrollBar* scrollBar = nullptr;
};
