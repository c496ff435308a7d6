/*
 * Builds the unpacking page and feeds it progress. The extraction thread calls setProgress, which
 * stores the fraction atomically and retitles the window. Each frame's update reads that value,
 * lets the FrameAnimation pick and fade the slides, writes back the held value and passes it to
 * the bar. resetProgress must follow build, because it uses the slide pointers build fills in.
 */
#include "ProgressScreen.h"

#include "Button.h"
#include "Control.h"
#include "Flow.h"
#include "HoverGroup.h"
#include "MediaFolder.h"
#include "ProductKeys.h"
#include "ProgramStrings.h"
#include "ProgressBar.h"
#include "ScreenButtons.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {


int cancel(Control&) { return flow().confirmCancel(), 0; }

// The title is ASCII: the product name and the formatted percentage.
std::u16string widened(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

// The progress is written by the extraction thread and read by the interface thread; this stops
// the build on any platform where the atomic double would need a lock.
static_assert(std::atomic<double>::is_always_lock_free, "the progress is shared without a lock");

std::string ProgressScreen::slidePath(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "MainMedia\\installfr_%02d.tga", index + 1);
    return name;
}

bool ProgressScreen::build()
{
    bool background = addPicture(mediaPath("back_progress.tga"));

    for (int i = 0; i < FrameAnimation::kFrameCount; ++i) {
        auto slide = std::make_unique<Picture>();
        slide->rect = {4, 110, 542, 161};
        slide->alpha = 0.0f;
        // Only slide 0 is loaded here, and resetProgress loads the rest. Every slide starts at
        // alpha 0, so none shows until resetProgress raises slide 0 to 1.
        if (i == 0)
            slide->setImage(slidePath(0), false);
        slides[i] = addChild(std::move(slide));
    }

    auto bar = std::make_unique<ProgressBar>();
    bar->rect = {55, 307, 441, 20};
    bar->percentX = strings().number("INT_PROGRESS_PERCENT_X");
    bar->percentY = 282;
    progressBar = addChild(std::move(bar));

    auto group = std::make_unique<HoverGroup>();
    group->rect = {211, 336, 128, 21};
    cancelButton = addScreenButton(*this, *group, {211, 336, 128, 20}, "text_progress_cancel.tga", cancel);
    addChild(std::move(group));

    // The animation's frames, current and next stay null until resetProgress, so step changes no
    // slide before then.
    animation.frameIndex = 0;
    return Control::build() && background;
}

bool ProgressScreen::update()
{
    // Order: load, step, then compare-exchange. If the thread stores a new value in between, the
    // exchange fails and the newer value is kept for the next frame. For example, seen 1.02 and
    // held 1.0 stores 1.0 unless 0.5 arrived meanwhile.
    double seen = progress_.load();
    const double held = animation.step(seen);
    // Hold the stored value too, unless the extraction thread has stored a
    // new one meanwhile.
    if (held != seen)
        progress_.compare_exchange_strong(seen, held);
    if (progressBar != nullptr)
        progressBar->setValue(static_cast<float>(held));
    const bool result = Control::update();
    refreshTitle();
    return result;
}

void ProgressScreen::resetProgress()
{
    // The animation is reset before the progress drops to 0, so the next step stays on slide 0
    // with no change.
    animation.reset(slides);
    setProgress(0.0f);
    // Starts at 1 because build already loaded slide 0.
    for (int i = 1; i < FrameAnimation::kFrameCount; ++i) {
        if (slides[i] != nullptr)
            slides[i]->setImage(slidePath(i), false);
    }
}

void ProgressScreen::setProgress(float value)
{
    progress_.store(value);
    refreshTitle();
}

void ProgressScreen::refreshTitle()
{
    const double p = progress_.load();
    // The percentage shows only while the progress is below 1 and the flow reports no failed
    // unpacking.
    if (p < 1.0 && !flow().unpackFailed())
        flow().setWindowTitle(widened(std::string(product::kInstallerTitle) + " - " + progressPercentText(p)));
    else
        flow().setWindowTitle(widened(product::kInstallerTitle));
}
