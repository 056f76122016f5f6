/*
 * Maps errno values onto the kinds shared by all hosts; several values may share one kind, and an
 * unlisted one becomes Other.
 */
#include "console/host/posix/errors.h"

#include <cerrno>

namespace sprite::host::posix {

HostError errorKindOf(int error)
{
    switch (error) {
    case ENOENT: return HostError::NotFound;
    case ENOTDIR: return HostError::NotADirectory;
    case EEXIST: return HostError::AlreadyExists;
    case ENAMETOOLONG: return HostError::NameTooLong;
    case EMFILE:
    case ENFILE: return HostError::TooManyOpenFiles;
    case ETXTBSY:
    // A non-blocking flock reports a lock held elsewhere with this value, so refuseIfLocked in
    // files.cpp yields InUse.
    case EWOULDBLOCK:
    case EBUSY: return HostError::InUse;
    case ENXIO: return HostError::DeviceNotConnected;
    case ENODEV: return HostError::DeviceMissing;
    case ENOSPC:
    case EDQUOT: return HostError::NoSpace;
    case EFBIG: return HostError::FileTooLarge;
    case ENOMEM: return HostError::OutOfMemory;
    case EIO: return HostError::IoError;
    case EPIPE: return HostError::BrokenPipe;
    case EACCES: return HostError::AccessDenied;
    case EPERM: return HostError::NotPermitted;
    case EROFS: return HostError::ReadOnlyFileSystem;
    case EISDIR: return HostError::IsADirectory;
    case ELOOP: return HostError::LinkLoop;
    default: return HostError::Other;
    }
}

// Call it straight after the failure, since any call in between may change errno.
HostError lastErrorKind() { return errorKindOf(errno); }

} // namespace sprite::host::posix
