// What the user-interface thread and the extraction thread share during an
// installation. The flags are set by one thread and polled by the other.
// installedFiles is written only by the extraction thread while it runs and
// by the user-interface thread while it does not; installDir does not change
// while it runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct InstallState {
    std::string installDir;
    // The topmost folder that setup made for installDir in this installation
    // (installDir itself or a folder above it); empty when installDir was
    // there before. The removal after a cancel may go up to it: what setup
    // found is not setup's to remove.
    std::string createdFolder;
    std::vector<std::string> installedFiles;
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> questionOpen{false};
    std::atomic<bool> finishing{false};
    std::atomic<bool> unpackDone{false};
    // A package could not be opened or an entry failed: the run ended and
    // left its files.
    std::atomic<bool> unpackFailed{false};
};

// Bytes unpacked against bytes declared, counted in 64 bits so that packages
// beyond 4 GiB count right.
class UnpackProgress {
public:
    void start(uint64_t total)
    {
        done_ = 0;
        total_ = total;
    }
    void add(uint64_t bytes) { done_ += bytes; }
    uint64_t done() const { return done_; }
    uint64_t total() const { return total_; }
    // done / total; 0 while nothing is declared (the bar then stays at its
    // start until the run ends, instead of dividing by zero).
    float fraction() const
    {
        const uint64_t total = total_;
        return total == 0 ? 0.0f : static_cast<float>(static_cast<double>(done_.load()) / static_cast<double>(total));
    }

private:
    std::atomic<uint64_t> done_{0};
    std::atomic<uint64_t> total_{0};
};
