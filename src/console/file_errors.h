#pragma once

#include "console/host/host_error.h"
#include "console/run_time_error.h"

namespace sprite {

// The run-time error that a refusal by the host becomes, which depends on what was
// being done when the host refused.
enum class FileStep {
    Open,        // opening or creating a file, or a directory on the way to it
    WriteFile,   // writing, flushing or replacing a file
    WriteDevice, // writing to or closing a device or a pipe
    StartProgram // starting the command interpreter
};
ErrorNumber errorNumberFor(host::HostError error, FileStep step);

} // namespace sprite
