/*
 * Maps the reason why the host ended the run to the program's exit status.
 */
#include "console/host_end.h"

#include "console/host/end_signals.h"

namespace sprite {

int exitStatusOf(HostEnd reason)
{
    switch (reason) {
    case HostEnd::HangUp: return host::exitStatusFor(host::EndSignal::HangUp);
    case HostEnd::Terminate: return host::exitStatusFor(host::EndSignal::Terminate);
    case HostEnd::Interrupt: return host::exitStatusFor(host::EndSignal::Interrupt);
    case HostEnd::DisplayLost: return 1;
    case HostEnd::None: break;
    }
    // Reached for HostEnd::None: no host end means the status of success.
    return 0;
}

} // namespace sprite
