// A one-line text field drawn with a Font: a blinking caret (the shared
// "edit_cursor.tga" of the media folder), caret placement by mouse, the caret
// keys, backspace and delete, and a filter that lets in only the characters
// of a path. Every accepted key and every mouse event over the field asks the
// parent for the field's action.
#pragma once

#include "Control.h"

#include <string>

class Font;

class EditField : public Control {
public:
    static constexpr int32_t kCentred = 7;

    // The caret goes to the end of the new text.
    void setText(const std::string& value);
    std::string getText() const { return text; }

    bool draw() override;
    // Shows the text-insertion cursor; a left press places the caret (also
    // in a read-only field). True for every event.
    bool mouse(int event) override;
    // Sets `textArea` and loads the shared caret picture unless an edit field
    // has already tried to.
    bool build() override;
    // Blinks the caret every 500 ms while no key is held.
    bool update() override;
    // Only the low 8 bits of `code` count. Keys and characters arrive
    // unmarked: 46 is both delete and ".", 37 both left arrow and "%", 39
    // right arrow and "'", 36 home and "$", 35 end and "#". Nothing when
    // read-only.
    bool key(uint32_t code) override;

    static Surface& caretPicture();

    std::string text;
    Font* font = nullptr;
    Rect textArea;
    int32_t alignment = 0;
    bool readOnly = true;
    bool caretVisible = true;
    uint32_t lastBlink = 0;
    int32_t caret = 0;

private:
    int32_t widthOf(size_t length) const;
    // Where the text starts; a text wider than a centred area is drawn
    // right-aligned 3 pixels short of the edge, but caret placement measures
    // from the edge itself.
    int32_t textStart(bool forDrawing) const;
    size_t caretIndex() const;
    bool insert(char character);
};
