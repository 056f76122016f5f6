#pragma once

#include "console/run_time_error.h"

namespace sprite {

// Why the host ends the run from outside the program, when it does.
enum class HostEnd {
    None,
    HangUp,      // the terminal or the session went away
    Terminate,   // a request to end, as at logout or shutdown
    Interrupt,   // Ctrl+C in the terminal the program was started from
    DisplayLost, // the window's display is gone
};

// The exit status of a run that the host ended: 128 plus the signal's number for a
// signal, as a shell reports it, and 1 for a lost display.
int exitStatusOf(HostEnd reason);

// Thrown when the host ends the run. Unlike a deliberate end it may leave work unsaved:
// a layer that owns unsaved work catches it, saves what it can and lets it go on to
// runProgram, which ends the run with its exit status.
struct HostEnded : ProgramEnd {
    HostEnd reason = HostEnd::None;
};

} // namespace sprite
