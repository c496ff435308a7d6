// The DirectSound device behind SoundDevice.
#pragma once

#include "SoundDevice.h"

#include <memory>

// Opens the default device with priority cooperation for `window` and sets
// its primary buffer to 16-bit stereo at 44,100 Hz. None when any step fails;
// nothing is left open then.
std::unique_ptr<SoundDevice> openDirectSound(void* window);
