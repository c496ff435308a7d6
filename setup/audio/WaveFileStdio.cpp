// The WAVE source's file access through the C library, for builds without
// winmm.
#include "WaveFile.h"

#include <cstdio>

namespace {

class StdioWaveFile : public WaveFile {
public:
    StdioWaveFile(FILE* file, uint32_t size) : file_(file), size_(size) {}
    // Owns the FILE and closes it when destroyed.
    ~StdioWaveFile() override { std::fclose(file_); }

    uint32_t size() const override { return size_; }
    // Offsets past the recorded size are refused here, since fseek alone would allow seeking
    // beyond the end.
    bool seek(uint32_t offset) override { return offset <= size_ && std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0; }
    uint32_t read(uint8_t* buffer, uint32_t length) override
    {
        return static_cast<uint32_t>(std::fread(buffer, 1, length, file_));
    }

private:
    FILE* file_;
    uint32_t size_;
};

} // namespace

std::unique_ptr<WaveFile> openWaveFile(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return nullptr;
    // The size is measured by seeking to the end. A failing fseek or ftell leaves -1, and sizes
    // beyond 32 bits are refused, so every later offset fits uint32_t.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    // The file is also returned to its start, and a failure there closes it.
    if (size < 0 || static_cast<unsigned long>(size) > 0xFFFFFFFFul || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return std::make_unique<StdioWaveFile>(file, static_cast<uint32_t>(size));
}
