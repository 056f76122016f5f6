#include "console/host/read_file.h"

#include "console/host/posix/errors.h"
#include "console/host/posix/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sprite::host {

Result<std::string> readWholeFile(const std::string& name, std::size_t maxBytes)
{
    // Non-blocking, so that a pipe without a writer cannot hold the open.
    const posix::FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        return posix::lastErrorKind();
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return posix::lastErrorKind();
    if (S_ISDIR(status.st_mode))
        return HostError::IsADirectory;
    if (!S_ISREG(status.st_mode))
        return HostError::NotARegularFile;

    // One byte beyond the bound tells a file that is too large, whatever its size says
    // (a file may grow while it is read).
    std::string bytes(maxBytes + 1, '\0');
    std::size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return posix::lastErrorKind();
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
}

} // namespace sprite::host
