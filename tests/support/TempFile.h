// Files for tests, created in the system's temporary folder and removed when
// the owner goes out of scope.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

class TempFile {
public:
    explicit TempFile(const std::string& bytes)
    {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("kfr-test-" + std::to_string(counter++) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt");
        write(bytes);
    }
    ~TempFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void write(const std::string& bytes) const
    {
        FILE* f = std::fopen(path_.string().c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// UTF-16 LE bytes with the FF FE mark for a UTF-16 text.
inline std::string utf16File(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}
