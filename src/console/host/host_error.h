#pragma once

#include <optional>
#include <utility>

namespace sprite::host {

// Why the operating system refused an operation, in words that every host can report.
// Each host maps its own error codes onto these kinds; the console decides which
// run-time error a kind becomes (console/file_errors.h), so that rule is written once.
enum class HostError {
    NotFound,           // a name, or a directory on the way to it, does not exist
    AlreadyExists,      // a file that was to be created exclusively is there already
    NameTooLong,        // the host refuses the length of a name or a path
    TooManyOpenFiles,   // no free descriptor or handle, in the process or the system
    InUse,              // locked, or busy, or a running program
    DeviceNotConnected, // a device without its hardware, a pipe without a reader
    DeviceMissing,      // the host has no driver for the device
    NoSpace,            // the disk or the user's quota is full
    FileTooLarge,       // the file would grow beyond what the host allows this process
    OutOfMemory,
    IoError,    // the device or the disk failed
    BrokenPipe, // the reader of a pipe went away
    Other,      // any other refusal: access, read-only, a directory, link loops...
};

// A failure of an operation that gives nothing back; empty when it succeeded.
using Failure = std::optional<HostError>;

// The value of an operation, or why it failed.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }
    Result(HostError error)
        : m_error(error)
    {
    }

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    T* operator->() { return &*m_value; }
    HostError error() const { return m_error; }

private:
    std::optional<T> m_value;
    HostError m_error = HostError::Other;
};

} // namespace sprite::host
