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

// From now on a write beyond the file-size limit, or to a pipe whose reader has gone,
// fails with an error that the writer reports ("Disk full", a device error) instead of
// ending the process with a signal: a sprite must outlive a full quota and a closed
// terminal. Programs that the process starts get the default actions back.
void keepRunningOnWriteFaults();

} // namespace sprite::host
