#include "console/host/command_runner.h"

namespace sprite::host {

// A web page starts no programs. The one command the program asks of a host, "cd", is
// answered without one; any other finds no program to run.
Result<std::string> runCaptured(const std::vector<std::string>&) { return HostError::NotFound; }

} // namespace sprite::host
