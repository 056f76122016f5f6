#pragma once

#include "console/host/host_error.h"
#include "console/run_time_error.h"

namespace sprite {

using host::FileStep;

// The run-time error that a refusal by the host becomes, which depends on what was
// being done when the host refused.
ErrorNumber errorNumberFor(host::HostError error, FileStep step);

} // namespace sprite
