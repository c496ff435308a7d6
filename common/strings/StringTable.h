// Key-to-text table loaded from a language's strings.txt.
//
// Every key and value lives in one fixed pool of UTF-16 units; wide results
// point into it and stay valid until the next load(). ANSI results (text())
// live in a per-thread 256-byte buffer and stay valid until the next text()
// call on the same thread. Lookups may run on several threads at once as long
// as nobody loads meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class StringTable {
public:
    static constexpr size_t kPoolUnits = 16384;
    static constexpr size_t kMaxLineUnits = 2047;
    static constexpr size_t kAnsiBytes = 256; // 255 bytes and the terminator

    StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Reads the file (ANSI, or UTF-16 LE behind an FF FE mark). False when it
    // cannot be opened; the previous content then stays in place.
    bool load(const char* path);

    // Value index, or -1 when the key is absent.
    int find(const char16_t* key) const;

    // The value in the ANSI code page; "" when absent. A value whose ANSI form
    // exceeds 255 bytes is cut after the last whole character that fits.
    const char* text(const char* asciiKey) const;
    const char* text(const char16_t* key) const;

    // The value as stored; "" (pool position 0) when absent.
    const char16_t* wideText(const char* asciiKey) const;
    const char16_t* wideText(const char16_t* key) const;

    // The value read as a decimal number (see parseNumber); 0 when absent.
    int number(const char* asciiKey) const;
    // True only when the value's ANSI text is exactly "1".
    bool isOn(const char* asciiKey) const;

    size_t poolUsed() const { return fill_; }
    size_t valueCount() const { return values_.size(); }

private:
    struct KeyLess {
        bool operator()(const char16_t* a, const char16_t* b) const;
    };

    uint32_t store(const char16_t* units, size_t length);
    void parseLine(const char16_t* line, size_t length);
    const char16_t* valueAt(int index) const;

    char16_t pool_[kPoolUnits];
    size_t fill_ = 1;
    std::vector<uint32_t> values_;                    // pool offsets, in file order
    std::map<const char16_t*, int, KeyLess> index_;   // key (in the pool) -> value index
};

// Decimal rule for numeric keys: leading white space, one optional sign,
// digits up to the first other character. No digits read as 0; values beyond
// the int range saturate.
int parseNumber(const char* text);
