#pragma once

#include "console/host/host_error.h"

#include <string>

namespace sprite::host {

// The current directory as the host names it; NotFound once it has been removed.
Result<std::string> currentDirectory();

// The number of this process, unique among the processes that run at the same time.
long processId();

// Whether a process of that number runs on this machine (this user's or another's).
bool processRuns(long processId);

} // namespace sprite::host
