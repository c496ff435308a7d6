// One full 550 x 440 page of setup. Its controls are its children, drawn in
// the order its build() adds them; `visible` marks the current screen.
#pragma once

#include "Control.h"

class Screen : public Control {};
