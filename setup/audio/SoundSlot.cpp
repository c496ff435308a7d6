/*
 * Holds one sound with a fixed loop flag. load() checks that the file exists before replacing the
 * sound. reset() and release() go through lockForEnd, so they give up instead of waiting without
 * limit on a streaming pass.
 */
#include "SoundSlot.h"

#include "Sound.h"
#include "SoundSystem.h"

#include <cstdio>

SoundSlot musicSlot(soundSystem());

SoundSlot::SoundSlot(SoundSystem& system) : system_(system) {}

SoundSlot::~SoundSlot()
{
    release();
}

bool SoundSlot::load(const std::string& path, bool loopOn)
{
    // Opening and closing again only tests that the file exists.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    release();
    loop = loopOn ? 1 : 0;
    sound = system_.createSound(path, 0);
    return true;
}

void SoundSlot::play()
{
    if (sound != nullptr)
        sound->play(loop);
}

void SoundSlot::reset()
{
    if (sound == nullptr)
        return;
    std::unique_lock<SoundLock> hold(system_.lock, std::defer_lock);
    if (system_.lockForEnd(hold))
        sound->reset();
}

void SoundSlot::release()
{
    if (sound == nullptr)
        return;
    std::unique_lock<SoundLock> hold(system_.lock, std::defer_lock);
    if (system_.lockForEnd(hold))
        system_.destroySound(sound);
    // The slot is emptied even when the lock could not be had.
    sound = nullptr;
}
