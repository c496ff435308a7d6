/*
 * Builds install.log's CRLF text, loads the additional-installer bytes, and computes the Uninstall
 * entry's size in KiB.
 */
#include "Completion.h"

std::string installLogText(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries)
        text += entry + "\r\n";
    return text;
}

AdditionalInstalls AdditionalInstalls::fromFile(const std::string& data)
{
    AdditionalInstalls state;
    for (size_t i = 0; i < data.size() && i < state.bytes.size(); ++i)
        state.bytes[i] = static_cast<uint8_t>(data[i]);
    return state;
}

bool AdditionalInstalls::allHandled() const
{
    for (int n = 0; n < kCount; ++n)
        if (!handled(n))
            return false;
    return true;
}

uint32_t estimatedSizeKiB(uint64_t bytes)
{
    // Rounds up: 1025 bytes give 2 KiB and 1024 give 1. Results above UINT32_MAX clamp to it.
    const uint64_t kib = bytes / 1024 + (bytes % 1024 != 0);
    return kib > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(kib);
}
