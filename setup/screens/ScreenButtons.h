// The pattern every screen builds its buttons with.
#pragma once

#include "Control.h"

class Button;
class HoverGroup;

// A button at `rect` carrying the highlight picture `highlight` of the media
// folder, added to `screen` with `action` and to `group`'s items.
Button* addScreenButton(Control& screen, HoverGroup& group, const Rect& rect, const char* highlight, Callback action);
