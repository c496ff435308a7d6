// Files and WAVE bytes for the audio tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#ifndef KFR_SOUND_FIXTURES
#error "KFR_SOUND_FIXTURES must name the folder of the generated sound files"
#endif

inline std::string fixture(const std::string& name)
{
    return std::string(KFR_SOUND_FIXTURES) + "/" + name;
}

inline std::string readBytes(const std::string& path)
{
    std::string bytes;
    // A file that cannot be opened gives an empty string, which callers detect by its size.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

// A file in the temporary folder with the given extension, removed at the
// end of its scope.
class ScratchSoundFile {
public:
    ScratchSoundFile(const std::string& bytes, const std::string& extension)
    {
        static std::atomic<int> counter{0};
        // The counter separates successive files, and the address separates objects alive at the
        // same time. A failed write is silent, leaving no file or only part of one.
        path_ = std::filesystem::temp_directory_path() /
                ("kfr-sound-" + std::to_string(counter++) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                 "." + extension);
        if (FILE* f = std::fopen(path_.string().c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~ScratchSoundFile()
    {
        // The error_code overload keeps a missing file or a failed removal from throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // Not copyable, so exactly one object removes the file.
    ScratchSoundFile(const ScratchSoundFile&) = delete;
    ScratchSoundFile& operator=(const ScratchSoundFile&) = delete;

    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline std::string le32(uint32_t v)
{
    // Least significant byte first: 8000 (0x1F40) becomes 0x40, 0x1F, 0, 0.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 24 & 0xFF)};
}

inline std::string chunk(const std::string& id, const std::string& body)
{
    // The size field counts only the body. An odd body gets one pad byte after it, so a 5-byte
    // body makes a 14-byte chunk.
    std::string c = id + le32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() % 2 != 0)
        c.push_back('\0');
    return c;
}

inline std::string riff(const std::string& chunks)
{
    // The RIFF size covers the form type "WAVE" and the chunks, hence 4 + chunks.size().
    return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The 16-byte PCM format of an 8-bit mono file at 8 kHz.
inline std::string mono8Format()
{
    return std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(8000) + std::string("\x01\x00\x08\x00", 4);
}

// Bytes whose values tell their position, so that misplaced data shows.
inline std::string patternBytes(uint32_t count, uint32_t start = 0)
{
    std::string bytes(count, '\0');
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(((start + i) * 7u + (start + i) / 251u) & 0xFF);
    return bytes;
}
