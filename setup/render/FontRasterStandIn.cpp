// Host builds have no system fonts: creation always fails, which leaves a
// font that draws nothing, as on a system without the face.
#include "FontRasterizer.h"

bool rasterizeFont(const char*, int32_t, bool, int32_t, FontRaster&)
{
    return false;
}
