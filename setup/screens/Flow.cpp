/*
 * Holds the one process-wide Flow pointer that setFlow binds and flow returns.
 */
#include "Flow.h"

#include <cassert>

namespace {
Flow* g_flow = nullptr;
}

void setFlow(Flow* flow)
{
    g_flow = flow;
}

Flow& flow()
{
    assert(g_flow != nullptr && "setFlow must bind the flow before a screen acts");
    return *g_flow;
}
