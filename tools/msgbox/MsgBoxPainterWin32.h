// Draws the skinned box: frame, title bar, message panel, texts and buttons.
#pragma once

#include "WinHandles.h"
#include "MsgBoxLayout.h"

#include <string>

struct MsgBoxTexts {
    std::wstring title;
    std::wstring message;
    std::wstring buttons[2];
};

enum class ButtonLook { Normal, Hot, Pressed };

class MsgBoxPainter {
public:
    MsgBoxPainter();
    MsgBoxPainter(const MsgBoxPainter&) = delete;
    MsgBoxPainter& operator=(const MsgBoxPainter&) = delete;

    // Draws the whole box, kBoxWidth x kBoxHeight, at the DC's origin.
    void paint(HDC dc, const MsgBoxLayout& layout, const MsgBoxTexts& texts,
               const ButtonLook (&looks)[2]) const;

private:
    GdiObject titleFont_;
    GdiObject messageFont_;
    GdiObject buttonFont_;
};
