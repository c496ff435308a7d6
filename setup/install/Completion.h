// The bookkeeping of a completed installation, platform-free: install.log's
// text and the state of the additional installers in addinstf.bin.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One entry a line, each ending in CR LF (the text mode of the log).
std::string installLogText(const std::vector<std::string>& entries);

// addinstf.bin: byte n is 1 once additional installer n has been handled.
struct AdditionalInstalls {
    static constexpr int kCount = 16;
    std::array<uint8_t, kCount> bytes{};

    // The bytes present in `data` (at most 16); the rest stay 0.
    static AdditionalInstalls fromFile(const std::string& data);
    bool handled(int n) const { return bytes[static_cast<size_t>(n)] == 1; }
    bool allHandled() const;
};

// The Uninstall entry's estimated size in KiB, as Windows reads it (a
// 32-bit value, rounded up, saturating).
uint32_t estimatedSizeKiB(uint64_t bytes);
