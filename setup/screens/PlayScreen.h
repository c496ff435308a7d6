// The play menu of an installed game: play, read-me, manual, uninstall and
// exit.
#pragma once

#include "Screen.h"

class PlayScreen : public Screen {
public:
    bool build() override;
};
