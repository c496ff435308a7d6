// Loads arbitrary bytes as strings.txt (both encodings: a leading FF FE picks
// UTF-16) and looks keys up, checking the table's invariants.
#include "StringTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string scratchPath()
{
    return "/tmp/kfr-fuzz-strings-" + std::to_string(getpid()) + ".txt";
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void probe(const StringTable& table, const char16_t* key)
{
    int index = table.find(key);
    check(index >= -1 && index < static_cast<int>(table.valueCount()), "index in range");
    const char* text = table.text(key);
    check(std::strlen(text) <= 255, "ANSI text within 255 bytes");
    const char16_t* wide = table.wideText(key);
    check(wide != nullptr, "wide text never null");
    check(index != -1 || wide[0] == 0, "absent key gives the empty text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static StringTable table; // 32 KiB pool: not on the stack
    const std::string path = scratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    check(table.load(path.c_str()), "existing file loads");
    check(table.poolUsed() <= StringTable::kPoolUnits, "pool bound");

    // Keys taken from the input itself, so that present keys are probed too.
    char16_t key[64] = {};
    size_t n = 0;
    for (size_t i = 0; i < size && n < 63 && data[i] > ' '; ++i)
        key[n++] = data[i];
    probe(table, key);
    probe(table, u"");
    probe(table, u"STR_APP_TITLE");
    check(table.number("INT_SPACE_NEED") == parseNumber(table.text("INT_SPACE_NEED")), "number rule");
    return 0;
}
