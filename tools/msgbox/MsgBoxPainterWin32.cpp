/*
 * Draws the box's skin with GDI: a framed gradient body, a title bar with two diamond emblems, a
 * rounded message panel, then the title, message and buttons at the places the layout gives.
 * MsgBoxPainter creates its three fonts once, and paint() redraws everything on each call into the
 * DC it is handed, using the look the caller picks for each button. paint() selects the stock DC
 * brush and DC pen first, so the helpers change colours with SetDCBrushColor and SetDCPenColor
 * instead of creating a brush or pen per shape. Helpers that clip reset the clipping to none
 * before they return.
 */
#include "MsgBoxPainterWin32.h"

namespace {

// Teal on the installer's dark band colour RGB(11, 35, 49).
constexpr COLORREF kFrameOuter = RGB(86, 170, 190);
// Used twice: as the one-pixel dark ring just inside the outer line, and as the dark line under
// the title bar's bright line.
constexpr COLORREF kFrameInner = RGB(4, 15, 22);
constexpr COLORREF kBodyTop = RGB(17, 50, 66);
constexpr COLORREF kBodyBottom = RGB(11, 35, 49);
constexpr COLORREF kTitleBarTop = RGB(34, 96, 118);
constexpr COLORREF kTitleBarBottom = RGB(17, 58, 76);
constexpr COLORREF kTitleBarLine = RGB(96, 196, 212);
constexpr COLORREF kPanelTop = RGB(26, 74, 94);
constexpr COLORREF kPanelBottom = RGB(19, 58, 76);
constexpr COLORREF kPanelBorder = RGB(52, 120, 140);
constexpr COLORREF kEmblem = RGB(96, 196, 212);
constexpr COLORREF kEmblemCore = RGB(214, 244, 248);
constexpr COLORREF kTitleText = RGB(240, 250, 252);
constexpr COLORREF kMessageText = RGB(222, 238, 242);
constexpr COLORREF kTextShadow = RGB(3, 12, 18);
constexpr COLORREF kButtonText = RGB(250, 253, 253);

// Gradient ends and outline of one button state; drawButton picks pressed over hot over default
// over normal.
struct ButtonColours {
    COLORREF top;
    COLORREF bottom;
    COLORREF border;
};
constexpr ButtonColours kButtonNormal{RGB(40, 110, 132), RGB(22, 70, 88), RGB(70, 150, 168)};
// Same fill as kButtonNormal; only the brighter border marks the first button as the default.
constexpr ButtonColours kButtonDefault{RGB(40, 110, 132), RGB(22, 70, 88), RGB(120, 214, 228)};
constexpr ButtonColours kButtonHot{RGB(66, 154, 178), RGB(36, 104, 126), RGB(190, 244, 250)};
constexpr ButtonColours kButtonPressed{RGB(14, 48, 62), RGB(28, 84, 104), RGB(120, 214, 228)};

// Layout of the skin's decorations, in box pixels.
constexpr int kFrame = 2;
constexpr int kTitleBarBottomY = 40;
// Spans the width inside a 4-pixel margin and starts at 48, below the title bar's two lines at 40
// and 41.
constexpr RECT kPanel{4, 48, kBoxWidth - 4, 162};
constexpr int kPanelRadius = 8;
constexpr int kButtonRadius = 5;
constexpr int kEmblemInset = 30;
constexpr int kEmblemSize = 7;

// Per-channel linear interpolation with truncating integer division, e.g. a channel from 10 to 20
// at step 1 of 4 gives 10 + 10 * 1 / 4 = 12. The steps <= 0 case avoids a division by zero for
// one-row gradients.
COLORREF blend(COLORREF from, COLORREF to, int step, int steps)
{
    if (steps <= 0)
        return from;
    auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

// PATCOPY paints with the selected brush, so this relies on paint() having selected the DC brush.
void fill(HDC dc, const RECT& area, COLORREF colour)
{
    SetDCBrushColor(dc, colour);
    PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, PATCOPY);
}

// One row per colour step from `top` to `bottom`.
void fillGradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom)
{
    // Steps are height - 1, so row 0 is exactly `top` and the last row exactly `bottom`; a one-row
    // area gets `top`, and an empty or inverted area draws nothing.
    const int height = area.bottom - area.top;
    for (int row = 0; row < height; ++row) {
        SetDCBrushColor(dc, blend(top, bottom, row, height - 1));
        PatBlt(dc, area.left, area.top + row, area.right - area.left, 1, PATCOPY);
    }
}

void fillRoundedGradient(HDC dc, const RECT& area, int radius, COLORREF top, COLORREF bottom,
                         COLORREF border)
{
    // The region is one pixel wider and taller than the outline's rectangle. If it cannot be
    // created the gradient is skipped, but the border is still drawn.
    GdiObject shape(CreateRoundRectRgn(area.left, area.top, area.right + 1, area.bottom + 1, radius, radius));
    if (shape.get() != nullptr) {
        SelectClipRgn(dc, static_cast<HRGN>(shape.get()));
        fillGradient(dc, area, top, bottom);
        SelectClipRgn(dc, nullptr);
    }
    // With a null brush RoundRect draws only the outline, in the DC pen's colour, and leaves the
    // gradient inside it.
    SelectedObject noFill(dc, GetStockObject(NULL_BRUSH));
    SetDCPenColor(dc, border);
    RoundRect(dc, area.left, area.top, area.right, area.bottom, radius, radius);
}

void drawDiamond(HDC dc, int cx, int cy, int size, COLORREF colour)
{
    // Top, right, bottom and left corners; `size` is half the diagonal. Brush and pen share the
    // colour so the outline does not show.
    const POINT corners[4] = {{cx, cy - size}, {cx + size, cy}, {cx, cy + size}, {cx - size, cy}};
    SetDCBrushColor(dc, colour);
    SetDCPenColor(dc, colour);
    Polygon(dc, corners, 4);
}

// Width and height become right and bottom edges, e.g. (8,70,376,32) gives {8,70,384,102}.
RECT toRect(const BoxRect& r)
{
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Text with a one-pixel shadow below and to the right, clipped to `area`.
void drawShadowedText(HDC dc, const std::wstring& text, RECT area, UINT format, COLORREF colour)
{
    // Returns before any clipping is set, so an empty text leaves the DC untouched.
    if (text.empty())
        return;
    // The clip keeps the unshifted area, so the shadow drawn one pixel lower and to the right is
    // cut by the same box as the text.
    RECT clip = area;
    OffsetRect(&area, 1, 1);
    SetTextColor(dc, kTextShadow);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    OffsetRect(&area, -1, -1);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    // Removes all clipping, including any that was set before the call.
    SelectClipRgn(dc, nullptr);
}

void drawFrame(HDC dc)
{
    // Each fill overwrites the one before: a 1-pixel teal line, a 1-pixel dark ring, the body
    // gradient, then the title bar from 2 to 40 and its bright and dark lines at 40 and 41.
    fill(dc, {0, 0, kBoxWidth, kBoxHeight}, kFrameOuter);
    fill(dc, {1, 1, kBoxWidth - 1, kBoxHeight - 1}, kFrameInner);
    fillGradient(dc, {kFrame, kFrame, kBoxWidth - kFrame, kBoxHeight - kFrame}, kBodyTop, kBodyBottom);
    fillGradient(dc, {kFrame, kFrame, kBoxWidth - kFrame, kTitleBarBottomY}, kTitleBarTop, kTitleBarBottom);
    fill(dc, {kFrame, kTitleBarBottomY, kBoxWidth - kFrame, kTitleBarBottomY + 1}, kTitleBarLine);
    fill(dc, {kFrame, kTitleBarBottomY + 1, kBoxWidth - kFrame, kTitleBarBottomY + 2}, kFrameInner);
    // (2 + 40) / 2 = 21, the title bar's middle; the inner diamond has half the size, 7 / 2 = 3.
    const int emblemY = (kFrame + kTitleBarBottomY) / 2;
    for (int cx : {kEmblemInset, kBoxWidth - kEmblemInset}) {
        drawDiamond(dc, cx, emblemY, kEmblemSize, kEmblem);
        drawDiamond(dc, cx, emblemY, kEmblemSize / 2, kEmblemCore);
    }
    fillRoundedGradient(dc, kPanel, kPanelRadius, kPanelTop, kPanelBottom, kPanelBorder);
}

// An empty place (a rect clipped to nothing) draws no button. A pressed button's text moves one
// pixel down and right so it looks pushed in.
void drawButton(HDC dc, const BoxRect& place, const std::wstring& text, ButtonLook look,
                bool isDefault, HGDIOBJ font)
{
    if (place.empty())
        return;
    const ButtonColours& colours = look == ButtonLook::Pressed ? kButtonPressed
                                   : look == ButtonLook::Hot   ? kButtonHot
                                   : isDefault                 ? kButtonDefault
                                                               : kButtonNormal;
    RECT area = toRect(place);
    fillRoundedGradient(dc, area, kButtonRadius, colours.top, colours.bottom, colours.border);
    SelectedObject useFont(dc, font);
    RECT textArea = area;
    if (look == ButtonLook::Pressed)
        OffsetRect(&textArea, 1, 1);
    drawShadowedText(dc, text, textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                     kButtonText);
}

// Measures the wrapped text with DT_CALCRECT on a copy, then lowers the top by half the spare
// height. Example: a 32-pixel place and 13 pixels of text give a spare of 19, so the top moves
// down 9. Taller text starts at the top and is cut by the place's clip.
void drawMessage(HDC dc, const BoxRect& place, const std::wstring& text, HGDIOBJ font)
{
    if (place.empty() || text.empty())
        return;
    SelectedObject useFont(dc, font);
    const UINT format = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
    RECT area = toRect(place);
    RECT needed = area;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format | DT_CALCRECT);
    const int spare = place.height - (needed.bottom - needed.top);
    if (spare > 0)
        area.top += spare / 2;
    drawShadowedText(dc, text, area, format, kMessageText);
}

// A negative height asks for that character height in pixels rather than cell height; FF_SWISS
// steers the fallback when Verdana is absent.
HFONT makeFont(int pixelHeight, int weight)
{
    return CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Verdana");
}

} // namespace

MsgBoxPainter::MsgBoxPainter()
    : titleFont_(makeFont(12, FW_BOLD)), messageFont_(makeFont(11, FW_NORMAL)), buttonFont_(makeFont(11, FW_BOLD))
{
}

// The title is drawn only when its layout place is not empty. At most two buttons are drawn,
// matching the texts and looks arrays, and only the first gets the default border.
void MsgBoxPainter::paint(HDC dc, const MsgBoxLayout& layout, const MsgBoxTexts& texts,
                          const ButtonLook (&looks)[2]) const
{
    SelectedObject brush(dc, GetStockObject(DC_BRUSH));
    SelectedObject pen(dc, GetStockObject(DC_PEN));
    SetBkMode(dc, TRANSPARENT);
    drawFrame(dc);
    if (!layout.title.empty()) {
        SelectedObject useFont(dc, titleFont_.get());
        drawShadowedText(dc, texts.title, toRect(layout.title),
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, kTitleText);
    }
    drawMessage(dc, layout.message, texts.message, messageFont_.get());
    for (int i = 0; i < layout.buttonCount && i < 2; ++i)
        drawButton(dc, layout.buttons[i], texts.buttons[i], looks[i], i == 0,
                   buttonFont_.get());
}
