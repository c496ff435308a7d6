// Composing the main menu's frame (FrameModel.h) timed against a plain copy
// of the back buffer in the same iterations. Counters: `frame_us` and
// `memcpy_us` (thread CPU time per iteration, so that other processes on the
// machine count less), `vs_memcpy` their ratio. The reference runs use the
// per-byte rule the fast path is checked against.
#include "FrameModel.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using frame_model::Frame;
using frame_model::Overlay;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frame and copy alternate, so that both see the same load on the machine.
void composeFrame(benchmark::State& state, Overlay overlay, float backgroundAlpha, BlendPath path)
{
    Frame frame(overlay);
    double frameSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        frame.compose(backgroundAlpha, path);
        benchmark::DoNotOptimize(frame.back.pixels());
        benchmark::ClobberMemory();
        const double composed = threadSeconds();
        frame.copyBack();
        benchmark::DoNotOptimize(frame.copy.data());
        benchmark::ClobberMemory();
        copySeconds += threadSeconds() - composed;
        frameSeconds += composed - start;
    }
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6, perIteration);
    state.counters["memcpy_us"] = benchmark::Counter(copySeconds * 1e6, perIteration);
    state.counters["vs_memcpy"] = copySeconds > 0 ? frameSeconds / copySeconds : 0;
}

} // namespace

// The main menu as drawn, on both paths; the stress overlays; the background
// fading in, where the 24-bit rule blends every byte too.
BENCHMARK_CAPTURE(composeFrame, MainMenu, Overlay::Logo, 1.0f, BlendPath::Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(composeFrame, MainMenuReference, Overlay::Logo, 1.0f, BlendPath::Reference)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(composeFrame, Dense, Overlay::Dense, 1.0f, BlendPath::Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(composeFrame, DenseReference, Overlay::Dense, 1.0f, BlendPath::Reference)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(composeFrame, Sparse, Overlay::Sparse, 1.0f, BlendPath::Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(composeFrame, SparseReference, Overlay::Sparse, 1.0f, BlendPath::Reference)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(composeFrame, MainMenuFading, Overlay::Logo, 0.5f, BlendPath::Fast)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
