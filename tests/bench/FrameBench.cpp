// Composing one full 550 x 440 frame as a screen does - a 24-bit background,
// then a 32-bit overlay with varied alpha - next to a plain copy of the same
// bytes. The counter `vs_memcpy` is the frame's time over the copy's.
#include "Surface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kWidth = 550;
constexpr uint16_t kHeight = 440;

struct Frame {
    Surface back, background, overlay;
    Frame()
    {
        back.create(kWidth, kHeight, PixelFormat::Bgr24, true);
        back.clear();
        background.create(kWidth, kHeight, PixelFormat::Bgr24, false);
        overlay.create(kWidth, kHeight, PixelFormat::Bgra32, false);
        for (size_t i = 0; i < size_t{kWidth} * kHeight * 3; ++i)
            background.pixels()[i] = static_cast<uint8_t>(i * 31 + i / 977);
        for (size_t i = 0; i < size_t{kWidth} * kHeight * 4; ++i)
            overlay.pixels()[i] = static_cast<uint8_t>(i * 17 + i / 311);
    }
    size_t sourceBytes() const { return size_t{kWidth} * kHeight * (3 + 4); }
};

// The same bytes the frame reads, copied plainly.
struct Copy {
    std::vector<uint8_t> from, to;
    explicit Copy(size_t bytes) : from(bytes, 1), to(bytes, 0) {}
    void run()
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

double copySeconds(Copy& copy, int64_t iterations)
{
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < iterations; ++i)
        copy.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void composeFrame(benchmark::State& state, float backgroundAlpha)
{
    Frame frame;
    Copy copy(frame.sourceBytes());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame.back.blit(frame.background, 0, 0, backgroundAlpha);
        frame.back.blit(frame.overlay, 0, 0, 1.0f);
        benchmark::DoNotOptimize(frame.back.pixels());
        benchmark::ClobberMemory();
    }
    const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double copied = copySeconds(copy, state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.sourceBytes()));
    state.counters["vs_memcpy"] = copied > 0 ? frameSeconds / copied : 0;
}

void BM_ComposeFrame(benchmark::State& state)
{
    composeFrame(state, 1.0f);
}

// The background faded in: both rules blend every byte.
void BM_ComposeFrameFading(benchmark::State& state)
{
    composeFrame(state, 0.5f);
}

void BM_MemcpyFrameBytes(benchmark::State& state)
{
    Copy copy(Frame().sourceBytes());
    for (auto _ : state)
        copy.run();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.from.size()));
}

} // namespace

BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeFrameFading)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFrameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
