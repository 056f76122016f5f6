#pragma once

#include <utility>

namespace sprite::host::posix {

// Owns one open file descriptor and closes it when it goes. Moving hands the descriptor
// on; the moved-from object holds none.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool valid() const { return m_fd >= 0; }
    // For the system calls themselves; the descriptor stays owned here.
    int get() const { return m_fd; }
    // Closes the descriptor now and returns the errno of a close that failed, or 0. A
    // close interrupted by a signal has still closed the descriptor on this system.
    int close();
    void reset() noexcept;

private:
    int m_fd = -1;
};

} // namespace sprite::host::posix
