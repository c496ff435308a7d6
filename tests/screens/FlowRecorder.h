// Records what the screens ask of the flow.
#pragma once

#include <string>
#include <vector>

struct FlowRecorder {
    std::vector<std::string> calls;
    std::string installDir;
    bool desktopIcon = true;
};

FlowRecorder& flowRecorder();
