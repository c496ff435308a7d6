// The program-wide font character set (a Windows character-set number) that
// fonts are created with. It starts as 238 (East European); the language step
// sets it from the language's strings before the screens build their fonts.
#pragma once

#include <cstdint>

int32_t charset();
void setCharset(int32_t value);
