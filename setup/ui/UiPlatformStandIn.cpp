// Without a window system: no cursor, a clock that stands still, and a mouse
// button that is never down.
#include "UiPlatform.h"

namespace {
class StandInPlatform : public UiPlatform {
public:
    void setCursor(CursorKind) override {}
    uint32_t milliseconds() override { return 0; }
    bool leftButtonDown() override { return false; }
};
} // namespace

UiPlatform& defaultUiPlatform()
{
    static StandInPlatform platform;
    return platform;
}
