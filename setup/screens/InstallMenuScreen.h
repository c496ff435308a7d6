// The main menu a first installation opens on: install, read-me, manual and
// exit, with the game's logo laid over everything.
#pragma once

#include "Screen.h"

class InstallMenuScreen : public Screen {
public:
    bool build() override;
    bool draw() override;

    Surface overlay;
};
