#pragma once

#include "console/host/host_error.h"

#include <string>
#include <vector>

namespace sprite::host {

// Runs a program, found on the search path when its name has no directory, with its
// arguments as they are (no shell in between), standard input empty and standard output
// and error captured; waits for it to end and returns what it printed. Fails when the
// program cannot be started. The output is UTF-8: Windows' is converted from the code
// page its console programs write in.
Result<std::string> runCaptured(const std::vector<std::string>& arguments);

} // namespace sprite::host
