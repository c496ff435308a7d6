// The program's entry points to its sound system (see SoundSystem.h), and
// its background music slot.
#pragma once

#include "Sound.h"
#include "SoundSlot.h"

#include <string>

// Starts the default sound device and the streaming thread; called once after
// the main window exists. On failure the device is left closed and every
// sound stays silent; false then.
bool initSound(void* window);
// Ends the streaming thread, destroys every sound and closes the device
// (SoundSystem::shutdown(): a thread stuck in the device is left running, and
// the rest with it).
void shutdownSound();
void setMasterVolume(float level, int category);
Sound* createSound(const std::string& path, int category);
Sound* findSound(const std::string& name);
void destroySound(Sound* sound);
