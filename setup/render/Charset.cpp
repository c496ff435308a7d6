#include "Charset.h"

namespace {
int32_t g_charset = 238; // EASTEUROPE_CHARSET until a language sets its own
}

int32_t charset()
{
    return g_charset;
}

void setCharset(int32_t value)
{
    g_charset = value;
}
