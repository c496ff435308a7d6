// Composing the main menu's 550 x 440 frame - the 24-bit background, a 32-bit
// highlighted item and a full-size 32-bit overlay - timed against a plain
// copy of the back buffer in the same iterations. Counters: `frame_us` and
// `memcpy_us` (thread CPU time per iteration, so that other processes on the
// machine count less), `vs_memcpy` their ratio. The dense overlay blends
// every pixel with a varied alpha; the sparse one is transparent but for a
// 200 x 120 logo, as an overlay picture usually is. The reference run is the
// per-byte rule the fast path is checked against.
#include "Surface.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr uint16_t kWidth = 550;
constexpr uint16_t kHeight = 440;

// The main menu's highlight pictures: 215 x 21 at y = 318 for the first item.
constexpr uint16_t kItemWidth = 215;
constexpr uint16_t kItemHeight = 21;
constexpr int32_t kItemY = 318;

void fill(Surface& s, uint32_t multiplier, uint32_t divisor)
{
    const size_t size = static_cast<size_t>(s.stride()) * s.height();
    for (size_t i = 0; i < size; ++i)
        s.pixels()[i] = static_cast<uint8_t>(i * multiplier + i / divisor);
}

enum class Overlay { Dense, Sparse };

struct Frame {
    Surface back, background, item, overlay;
    std::vector<uint8_t> copy;
    explicit Frame(Overlay kind)
    {
        back.create(kWidth, kHeight, PixelFormat::Bgr24, true);
        back.clear();
        background.create(kWidth, kHeight, PixelFormat::Bgr24, false);
        item.create(kItemWidth, kItemHeight, PixelFormat::Bgra32, false);
        overlay.create(kWidth, kHeight, PixelFormat::Bgra32, false);
        fill(background, 31, 977);
        fill(item, 13, 101);
        fill(overlay, 17, 311);
        if (kind == Overlay::Sparse) {
            for (uint16_t row = 0; row < kHeight; ++row)
                for (uint16_t x = 0; x < kWidth; ++x)
                    if (row < kHeight - 120 || x >= 200)
                        overlay.pixelAddress(x, row)[3] = 0;
        }
        copy.resize(static_cast<size_t>(back.stride()) * back.height());
    }
    void compose(float backgroundAlpha, BlendPath path)
    {
        back.blit(background, 0, 0, backgroundAlpha, nullptr, path);
        back.blit(item, 0, kItemY, 1.0f, nullptr, path);
        back.blit(overlay, 0, 0, 1.0f, nullptr, path);
        benchmark::DoNotOptimize(back.pixels());
        benchmark::ClobberMemory();
    }
    void copyBack()
    {
        std::memcpy(copy.data(), back.pixels(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
};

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
        const double composed = threadSeconds();
        frame.copyBack();
        copySeconds += threadSeconds() - composed;
        frameSeconds += composed - start;
    }
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["frame_us"] = benchmark::Counter(frameSeconds * 1e6, perIteration);
    state.counters["memcpy_us"] = benchmark::Counter(copySeconds * 1e6, perIteration);
    state.counters["vs_memcpy"] = copySeconds > 0 ? frameSeconds / copySeconds : 0;
}

void BM_MainMenuFrame(benchmark::State& state)
{
    composeFrame(state, Overlay::Dense, 1.0f, BlendPath::Fast);
}

void BM_MainMenuFrameReference(benchmark::State& state)
{
    composeFrame(state, Overlay::Dense, 1.0f, BlendPath::Reference);
}

void BM_MainMenuFrameSparse(benchmark::State& state)
{
    composeFrame(state, Overlay::Sparse, 1.0f, BlendPath::Fast);
}

void BM_MainMenuFrameSparseReference(benchmark::State& state)
{
    composeFrame(state, Overlay::Sparse, 1.0f, BlendPath::Reference);
}

// The background faded in: the 24-bit rule blends every byte too.
void BM_MainMenuFrameFading(benchmark::State& state)
{
    composeFrame(state, Overlay::Dense, 0.5f, BlendPath::Fast);
}

} // namespace

BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrameReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrameSparse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrameSparseReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrameFading)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
