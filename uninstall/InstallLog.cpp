/*
 * Splits install.log's bytes into entries line by line. Each line loses its trailing carriage
 * returns, ends at its first zero byte and is cut into chunks of at most kMaxEntryBytes.
 */
#include "InstallLog.h"

#include <cstring>

namespace install_log {

std::vector<std::string> parse(const char* data, size_t size)
{
    std::vector<std::string> entries;
    size_t pos = 0;
    while (pos < size) {
        const void* feed = std::memchr(data + pos, '\n', size - pos);
        size_t lineEnd = feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - data) : size;
        size_t next = feed != nullptr ? lineEnd + 1 : size;

        size_t end = lineEnd;
        // Carriage returns are trimmed first, so the zero search only covers the trimmed line.
        while (end > pos && data[end - 1] == '\r')
            --end;
        const void* zero = std::memchr(data + pos, '\0', end - pos);
        if (zero != nullptr)
            end = static_cast<size_t>(static_cast<const char*>(zero) - data);

        // An empty line yields no chunk; a 600-byte line yields 259, 259 and 82 bytes.
        for (size_t start = pos; start < end; start += kMaxEntryBytes) {
            size_t length = end - start < kMaxEntryBytes ? end - start : kMaxEntryBytes;
            entries.emplace_back(data + start, length);
        }
        pos = next;
    }
    return entries;
}

} // namespace install_log
