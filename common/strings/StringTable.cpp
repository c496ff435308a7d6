/*
 * Loads a key-value text file into one fixed pool of UTF-16 units and answers lookups from it.
 * load reads the file line by line, as UTF-16 when it starts with the bytes FF FE and as ANSI
 * otherwise, and parseLine stores key and value in the pool, keeps the value's offset in values_
 * and indexes it by the key's pool address. Lookups return pointers into the pool, or for the ANSI
 * forms into a per-thread buffer that the next call on that thread overwrites.
 */
#include "StringTable.h"

#include "AnsiCodePage.h"

#include <climits>
#include <cstdio>

namespace {

// One unit more than a line, for the terminator widenAscii writes.
constexpr size_t kKeyUnits = StringTable::kMaxLineUnits + 1;

// Per-thread conversion buffers: the extraction thread and the UI thread may
// both look texts up while an installation runs.
char16_t* wideKeyBuffer()
{
    thread_local char16_t buffer[kKeyUnits];
    return buffer;
}

char* ansiBuffer()
{
    thread_local char buffer[StringTable::kAnsiBytes];
    return buffer;
}

size_t unitLength(const char16_t* s)
{
    size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

bool isSeparator(char16_t c) { return c == u'\t' || c == u' ' || c == u'\r' || c == u'\n'; }

const char16_t* widenAscii(const char* key)
{
    char16_t* out = wideKeyBuffer();
    size_t i = 0;
    // Longer keys are cut to kMaxLineUnits characters.
    for (; key[i] != 0 && i + 1 < kKeyUnits; ++i)
        out[i] = static_cast<unsigned char>(key[i]);
    out[i] = 0;
    return out;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Each reader takes one line of at most kMaxLineUnits units, the line feed
// included, and returns false at the end of the file.
bool readWideLine(FILE* f, char16_t* line, size_t* length)
{
    size_t n = 0;
    while (n < StringTable::kMaxLineUnits) {
        int lo = std::fgetc(f);
        if (lo == EOF)
            break;
        int hi = std::fgetc(f);
        if (hi == EOF)
            break; // a lone trailing byte is not a unit
        // Units are read low byte first, the order the FF FE mark announces.
        char16_t unit = static_cast<char16_t>(lo | (hi << 8));
        line[n++] = unit;
        if (unit == u'\n')
            break;
    }
    *length = n;
    return n > 0;
}

bool readAnsiLine(FILE* f, char16_t* line, size_t* length)
{
    char bytes[StringTable::kMaxLineUnits];
    size_t n = 0;
    while (n < StringTable::kMaxLineUnits) {
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        bytes[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (n == 0)
        return false;
    *length = ansi::toWide(bytes, n, line, StringTable::kMaxLineUnits);
    return true;
}

} // namespace

bool StringTable::KeyLess::operator()(const char16_t* a, const char16_t* b) const
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a < *b;
}

StringTable::StringTable()
{
    pool_[0] = 0;
}

uint32_t StringTable::store(const char16_t* units, size_t length)
{
    // Written as a subtraction so the sum cannot overflow; when the units and their terminator do
    // not fit, offset 0, the empty string at pool_[0], is returned.
    if (kPoolUnits - fill_ < length + 1)
        return 0;
    uint32_t at = static_cast<uint32_t>(fill_);
    for (size_t i = 0; i < length; ++i)
        pool_[fill_++] = units[i];
    pool_[fill_++] = 0;
    return at;
}

void StringTable::parseLine(const char16_t* line, size_t length)
{
    size_t keyEnd = 0;
    while (keyEnd < length && !isSeparator(line[keyEnd]))
        ++keyEnd;
    uint32_t key = store(line, keyEnd);

    // The value starts after the blanks following the key and loses only its line ending: "Title
    // Hello world\r\n" gives key Title and value "Hello world".
    size_t valueStart = keyEnd;
    while (valueStart < length && isSeparator(line[valueStart]))
        ++valueStart;
    size_t valueEnd = length;
    while (valueEnd > valueStart && (line[valueEnd - 1] == u'\r' || line[valueEnd - 1] == u'\n'))
        --valueEnd;
    uint32_t value = store(line + valueStart, valueEnd - valueStart);

    values_.push_back(value);
    // The map keys on the stored key's pool address, compared by KeyLess; a repeated key ends with
    // the later line's value.
    index_[pool_ + key] = static_cast<int>(values_.size() - 1);
}

bool StringTable::load(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return false;

    index_.clear();
    values_.clear();
    pool_[0] = 0;
    // Offset 0 stays the empty string, so stored texts start at 1.
    fill_ = 1;

    bool wide = false;
    int b0 = std::fgetc(f);
    int b1 = b0 == EOF ? EOF : std::fgetc(f);
    if (b0 == 0xFF && b1 == 0xFE)
        wide = true;
    else
        std::rewind(f);

    char16_t line[kMaxLineUnits];
    size_t length = 0;
    while (wide ? readWideLine(f, line, &length) : readAnsiLine(f, line, &length))
        parseLine(line, length);
    std::fclose(f);
    return true;
}

int StringTable::find(const char16_t* key) const
{
    auto it = index_.find(key);
    return it == index_.end() ? -1 : it->second;
}

const char16_t* StringTable::valueAt(int index) const
{
    // A missing key, -1 from find, yields the empty string at the pool's start.
    return index < 0 ? pool_ : pool_ + values_[static_cast<size_t>(index)];
}

const char16_t* StringTable::wideText(const char16_t* key) const
{
    return valueAt(find(key));
}

const char16_t* StringTable::wideText(const char* asciiKey) const
{
    return wideText(widenAscii(asciiKey));
}

const char* StringTable::text(const char16_t* key) const
{
    const char16_t* value = wideText(key);
    char* out = ansiBuffer();
    const size_t limit = kAnsiBytes - 1;

    size_t units = unitLength(value);
    size_t bytes = ansi::measureFromWide(value, units);
    // Cut to the longest whole-character prefix that fits. One UTF-16 unit
    // never takes more than three bytes in any ANSI code page, so each step
    // keeps at least `limit` bytes until the last one.
    while (bytes > limit) {
        size_t over = bytes - limit;
        // Example: 45 bytes over the limit drop 15 units; once the overshoot is under 3, one unit
        // goes per step.
        size_t drop = over / 3 > 0 ? over / 3 : 1;
        units = drop < units ? units - drop : 0;
        // A high surrogate left at the end would convert on its own, so it goes with its pair.
        if (units > 0 && isHighSurrogate(value[units - 1]))
            --units;
        bytes = ansi::measureFromWide(value, units);
    }
    size_t written = ansi::fromWide(value, units, out, limit);
    out[written] = 0;
    return out;
}

const char* StringTable::text(const char* asciiKey) const
{
    return text(widenAscii(asciiKey));
}

int StringTable::number(const char* asciiKey) const
{
    return parseNumber(text(asciiKey));
}

bool StringTable::isOn(const char* asciiKey) const
{
    const char* t = text(asciiKey);
    // Only the exact text "1" counts as on.
    return t[0] == '1' && t[1] == 0;
}

int parseNumber(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // The value saturates at INT_MAX + 1, so -2147483648 parses exactly and larger magnitudes
        // clamp to INT_MIN or INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}
