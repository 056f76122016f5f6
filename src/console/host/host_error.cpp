#include "console/host/host_error.h"

namespace sprite::host {

// The words are the ones a POSIX system gives for its error codes, so that a message
// reads the same on every host and the same as other tools' messages on Linux.
std::string_view describe(HostError error)
{
    switch (error) {
    case HostError::NotFound: return "No such file or directory";
    case HostError::NotADirectory: return "Not a directory";
    case HostError::AlreadyExists: return "File exists";
    case HostError::NameTooLong: return "File name too long";
    case HostError::TooManyOpenFiles: return "Too many open files";
    case HostError::InUse: return "Device or resource busy";
    case HostError::DeviceNotConnected: return "No such device or address";
    case HostError::DeviceMissing: return "No such device";
    case HostError::NoSpace: return "No space left on device";
    case HostError::FileTooLarge: return "File too large";
    case HostError::OutOfMemory: return "Cannot allocate memory";
    case HostError::IoError: return "Input/output error";
    case HostError::BrokenPipe: return "Broken pipe";
    case HostError::AccessDenied: return "Permission denied";
    case HostError::NotPermitted: return "Operation not permitted";
    case HostError::ReadOnlyFileSystem: return "Read-only file system";
    case HostError::IsADirectory: return "Is a directory";
    case HostError::NotARegularFile: return "not a regular file";
    case HostError::LinkLoop: return "Too many levels of symbolic links";
    case HostError::Other: break;
    }
    return "the system refused it";
}

} // namespace sprite::host
