#pragma once

#include "console/host/end_signals.h"
#include "console/run_time_error.h"

namespace sprite {

using host::exitStatusOf;
using host::HostEnd;

// Thrown when the host ends the run. Unlike a deliberate end it may leave work unsaved:
// a layer that owns unsaved work catches it, saves what it can and lets it go on to
// runProgram, which ends the run with its exit status.
struct HostEnded : ProgramEnd {
    HostEnd reason = HostEnd::None;
};

} // namespace sprite
