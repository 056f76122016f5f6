#include "console/host/read_file.h"

#include "console/host/posix/errors.h"
#include "console/host/posix/file_descriptor.h"

#include <algorithm>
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
    // (a file may grow while it is read). The buffer starts at the size the file has and
    // grows only as a growing file needs, so a small file under a bound of megabytes does
    // not cost the bound's memory.
    const std::size_t limit = maxBytes + 1;
    const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    std::string bytes(std::min(size, maxBytes) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used == limit)
                break;
            bytes.resize(std::min(used * 2, limit));
        }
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
