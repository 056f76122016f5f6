#pragma once

#include "console/host/host_error.h"

namespace sprite::host::posix {

// The kind of failure that an errno value reports.
HostError errorKindOf(int error);

// The kind of the errno the last failed call left.
HostError lastErrorKind();

} // namespace sprite::host::posix
