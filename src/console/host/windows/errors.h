#pragma once

#include "console/host/host_error.h"

namespace sprite::host::windows {

// The kind of failure that a Windows error code (GetLastError) reports; the same codes
// as on the other hosts end in the same run-time errors.
HostError errorKindOf(unsigned long error);

// The kind of the error the last failed call left.
HostError lastErrorKind();

} // namespace sprite::host::windows
