#include "UiPlatform.h"

// The platform's own implementation, from UiPlatformWin32.cpp or
// UiPlatformStandIn.cpp.
UiPlatform& defaultUiPlatform();

namespace {
UiPlatform* gInstalled = nullptr;
} // namespace

UiPlatform& uiPlatform()
{
    return gInstalled ? *gInstalled : defaultUiPlatform();
}

void setUiPlatform(UiPlatform* platform)
{
    gInstalled = platform;
}
