// The licence text in a scrolling view, with accept and cancel.
#pragma once

#include "Font.h"
#include "Screen.h"

class TextView;

class LicenseScreen : public Screen {
public:
    bool build() override;

    Font font;
    TextView* textView = nullptr;
};
