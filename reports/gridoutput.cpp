/*
 * Holds one shared GridOutput pointer, set and read below, never owned.
 */
#include "reports/gridoutput.h"

namespace bym {

namespace {
GridOutput* current = nullptr;
}

void SetGridOutput(GridOutput* output) { current = output; }
GridOutput* CurrentGridOutput() { return current; }

}  // namespace bym
