#include "console/host/process.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace sprite::host {

Result<std::string> currentDirectory()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return error == std::errc::no_such_file_or_directory ? HostError::NotFound : HostError::Other;
    return current.string();
}

long processId() { return static_cast<long>(::getpid()); }

bool processRuns(long processId)
{
    // Signal 0 only asks; a process of another user answers with EPERM but runs.
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

void keepRunningOnWriteFaults()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace sprite::host
