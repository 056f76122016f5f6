#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace sprite::host {

// Why the operating system refused an operation, in words that every host can report.
// Each host maps its own error codes onto these kinds; the console decides which
// run-time error a kind becomes (console/file_errors.h), so that rule is written once.
enum class HostError {
    NotFound,           // a name, or a directory on the way to it, does not exist
    NotADirectory,      // a name on the way to a file is not a directory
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
    AccessDenied,       // the user may not do this to the file or the directory
    NotPermitted,       // the operation is not allowed on this file at all
    ReadOnlyFileSystem, // the disk is mounted or protected read-only
    IsADirectory,       // a file was named, a directory found
    NotARegularFile,    // a device or a pipe where a file was to be read
    LinkLoop,           // too many symbolic links on the way
    Other,              // any other refusal
};

// The kind in the operating system's words, the same on every host ("Permission
// denied"), for messages that report a refusal as the system reports it.
std::string_view describe(HostError error);

// What was being done when the host refused: the console turns a refusal into the
// run-time error of that step (console/file_errors.h).
enum class FileStep {
    Open,        // opening or creating a file, or a directory on the way to it
    WriteFile,   // writing, flushing or replacing a file
    WriteDevice, // writing to or closing a device or a pipe
    StartProgram // starting the command interpreter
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
