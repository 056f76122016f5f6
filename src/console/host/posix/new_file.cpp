/*
 * Creates a file that must not exist yet, and chains of directories. A new file is written,
 * flushed and closed in that order, each step only if the one before succeeded, and a failure in
 * between removes it again.
 */
#include "console/host/new_file.h"

#include "console/host/posix/errors.h"
#include "console/host/posix/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sprite::host {

using posix::FileDescriptor;

namespace {

Failure writeAllOf(const FileDescriptor& fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
        // A write may take only part of the bytes: after 4096 of 10000, the next turn offers the
        // remaining 5904. EINTR falls through every branch and simply retries.
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0)
            return HostError::NoSpace;
        else if (errno != EINTR)
            return posix::lastErrorKind();
    }
    return std::nullopt;
}

} // namespace

Failure writeNewFile(const std::string& path, std::string_view bytes)
{
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid())
        return posix::lastErrorKind();
    Failure failure = writeAllOf(fd, bytes);
    // EINVAL means that the descriptor does not support flushing, which is no loss of data.
    if (!failure && ::fsync(fd.get()) != 0 && errno != EINVAL)
        failure = posix::lastErrorKind();
    if (!failure) {
        if (const int error = fd.close(); error != 0)
            failure = posix::errorKindOf(error);
    }
    // O_EXCL made this call the file's creator, so the unlink cannot hit a file that was there
    // before.
    if (failure)
        ::unlink(path.c_str());
    return failure;
}

Failure makeDirectories(const std::string& path)
{
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return posix::lastErrorKind();
        if (end == std::string::npos)
            break;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return posix::lastErrorKind();
    if (!S_ISDIR(status.st_mode))
        return HostError::Other;
    return std::nullopt;
}

} // namespace sprite::host
