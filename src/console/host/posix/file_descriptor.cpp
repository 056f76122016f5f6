/*
 * Closes an owned descriptor at most once: both functions store -1 before closing, so a repeated
 * call does nothing.
 */
#include "console/host/posix/file_descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace sprite::host::posix {

int FileDescriptor::close()
{
    if (m_fd < 0)
        return 0;
    const int result = ::close(std::exchange(m_fd, -1));
    return result != 0 && errno != EINTR ? errno : 0;
}

void FileDescriptor::reset() noexcept
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

} // namespace sprite::host::posix
