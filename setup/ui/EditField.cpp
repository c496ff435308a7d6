/*
 * Implements a one-line path field. Text widths are the font's measure of a prefix of the text.
 * The caret is stored as an index that caretIndex clamps before each use. build derives textArea,
 * which draw and caret placement then depend on, so it must run first. update drives the blink.
 * key handles the editing keys and passes everything else to insert, whose filter decides whether
 * the key counts as handled.
 */
#include "EditField.h"

#include "Display.h"
#include "Font.h"
#include "InputState.h"
#include "MediaFolder.h"
#include "UiPlatform.h"

namespace {
constexpr uint32_t kBlinkMilliseconds = 500;

bool isPathCharacter(uint8_t c)
{
    // Letters, digits, underscore, both slashes, space, hyphen and colon; anything else, such as
    // '.', is refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '\\' ||
           c == '/' || c == ' ' || c == '-' || c == ':';
}
} // namespace

Surface& EditField::caretPicture()
{
    static Surface picture;
    return picture;
}

void EditField::setText(const std::string& value)
{
    text = value;
    caret = static_cast<int32_t>(text.size());
}

int32_t EditField::widthOf(size_t length) const
{
    // Without a font every width is 0.
    return font ? font->measure(text.c_str(), length) : 0;
}

int32_t EditField::textStart(bool forDrawing) const
{
    // With textArea {77, 313, 401, 16}: a centred text 100 wide starts at 77 + 301 / 2 = 227. A
    // text 450 wide gives 53, left of 77, so it starts at 77 + 401 - 450 - 3 = 25 when drawn, or
    // 28 for placement.
    const int32_t width = widthOf(text.size());
    int32_t x0 = textArea.x;
    if (alignment == kCentred)
        x0 = textArea.x + (textArea.width - width) / 2;
    if (x0 < textArea.x)
        x0 = textArea.x + textArea.width - width - (forDrawing ? 3 : 0);
    return x0;
}

size_t EditField::caretIndex() const
{
    // A negative caret counts as 0, and one past the end counts as the text length.
    if (caret < 0)
        return 0;
    const size_t index = static_cast<size_t>(caret);
    return index < text.size() ? index : text.size();
}

bool EditField::draw()
{
    if (!font)
        return false;
    Display* target = display();
    if (!target)
        return true;

    // The clip keeps an overlong text inside the area.
    target->setClip(&textArea);
    const int32_t x0 = textStart(true);
    font->drawText(x0, textArea.y, text.c_str());
    Surface& picture = caretPicture();
    if (!readOnly && caretVisible && picture.hasPixels())
        target->drawImage(picture, x0 + widthOf(caretIndex()), textArea.y - 4, 1.0f);
    target->setClip(nullptr);
    return true;
}

bool EditField::mouse(int event)
{
    uiPlatform().setCursor(CursorKind::TextBeam);
    if (event == MouseLeftDown) {
        // The scan stops at the first prefix at least `rel` wide. A click left of the text gives
        // 0, and a click past its end gives the text length.
        const int32_t rel = mouseX() - textStart(false);
        size_t index = 0;
        while (index < text.size() && widthOf(index) < rel)
            ++index;
        caret = static_cast<int32_t>(index);
    }
    return true;
}

bool EditField::build()
{
    // An inset of 2 on each side: the options field {75, 311, 405, 20} gives {77, 313, 401, 16}.
    textArea = Rect{rect.x + 2, rect.y + 2, rect.width - 4, rect.height - 4};
    Surface& picture = caretPicture();
    if (picture.fileName().empty() && !picture.hasPixels())
        picture.setImage(mediaPath("edit_cursor.tga"), false);
    return true;
}

bool EditField::update()
{
    if (readOnly)
        return false;
    const uint32_t now = uiPlatform().milliseconds();
    // Unsigned subtraction keeps the interval right even when the millisecond counter wraps.
    if (now - lastBlink <= kBlinkMilliseconds)
        return false;
    // Each time the interval passes while a key is held, the caret is forced visible rather than
    // toggled.
    caretVisible = keyHeld() || !caretVisible;
    lastBlink = now;
    return true;
}

bool EditField::key(uint32_t code)
{
    if (readOnly)
        return false;
    // Higher bits are dropped, so 0x12E is handled as 46.
    const uint8_t c = static_cast<uint8_t>(code & 0xFF);
    const size_t at = caretIndex();
    switch (c) {
    // Backspace at position 0 changes nothing but still returns true, so the action runs.
    case KeyBackspace:
        if (at > 0) {
            text.erase(at - 1, 1);
            caret = static_cast<int32_t>(at - 1);
        }
        return true;
    case KeyDelete:
        // At the end of the text, 46 is handled as the character '.', which insert's filter
        // refuses.
        if (at < text.size()) {
            text.erase(at, 1);
            caret = static_cast<int32_t>(at);
            return true;
        }
        return insert(static_cast<char>(c));
    case KeyLeft:
        // Like right, home and end, this is reported as handled even when the caret cannot move.
        if (at > 0)
            caret = static_cast<int32_t>(at - 1);
        return true;
    case KeyRight:
        if (at < text.size())
            caret = static_cast<int32_t>(at + 1);
        return true;
    case KeyHome:
        caret = 0;
        return true;
    case KeyEnd:
        caret = static_cast<int32_t>(text.size());
        return true;
    default:
        // A refused character returns false, so the parent runs no action.
        return insert(static_cast<char>(c));
    }
}

bool EditField::insert(char character)
{
    if (!isPathCharacter(static_cast<uint8_t>(character)))
        return false;
    const size_t at = caretIndex();
    text.insert(at, 1, character);
    caret = static_cast<int32_t>(at + 1);
    return true;
}
