// The unpacking: ten cross-fading slides, the progress bar and a cancel
// button; the window title shows the percentage too.
//
// Threads: setProgress may run on any thread (the extraction thread) at the
// same time as the frame operations; it only stores the shared progress
// atomically and refreshes the window title through the flow, never touching
// a control. build, resetProgress, update, draw and the input operations run
// on the user-interface thread (or under the application's drawing lock).
#pragma once

#include "FrameAnimation.h"
#include "Screen.h"

#include <atomic>
#include <string>

class Button;
class ProgressBar;

class ProgressScreen : public Screen {
public:
    bool build() override;
    // Advances the slides, gives the bar the progress (held to at most 1)
    // and refreshes the title.
    bool update() override;

    // Before each installation: slide 1 shown, progress 0 and its title,
    // slides 2 to 10 loaded anew.
    void resetProgress();
    // Any thread: the fraction of the work done, then the title refresh.
    void setProgress(float value);
    double progress() const { return progress_.load(); }

    // Slide 0..9: "MainMedia\installfr_01.tga" ... "installfr_10.tga", from
    // the fixed folder, not the language's.
    static std::string slidePath(int index);

    FrameAnimation::Frames slides{};
    FrameAnimation animation;
    ProgressBar* progressBar = nullptr;
    Button* cancelButton = nullptr;

private:
    // "Ventralis Demo Installation - (42.7%)" while the unpacking runs; the
    // product title alone once it is complete or has failed.
    void refreshTitle();

    std::atomic<double> progress_{0.0};
};
