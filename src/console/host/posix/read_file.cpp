#include "console/host/read_file.h"

#include "console/host/posix/file_descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sprite::host {

namespace {

FileContents failed(int error)
{
    FileContents contents;
    contents.failure = std::strerror(error);
    return contents;
}

} // namespace

FileContents readWholeFile(const std::string& name, std::size_t maxBytes)
{
    // Non-blocking, so that a pipe without a writer cannot hold the open.
    const posix::FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return failed(errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failed(errno);
    if (S_ISDIR(status.st_mode))
        return failed(EISDIR);
    if (!S_ISREG(status.st_mode)) {
        FileContents contents;
        contents.failure = "not a regular file";
        return contents;
    }

    // One byte beyond the bound tells a file that is too large, whatever its size says
    // (a file may grow while it is read).
    FileContents contents;
    contents.bytes.resize(maxBytes + 1);
    std::size_t used = 0;
    while (used < contents.bytes.size()) {
        const ssize_t got = ::read(fd.get(), contents.bytes.data() + used, contents.bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    contents.bytes.resize(used);
    return contents;
}

} // namespace sprite::host
