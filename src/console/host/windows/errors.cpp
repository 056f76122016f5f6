/*
 * Sorts Windows error codes into the HostError kinds the host layer returns, through one switch
 * that keeps no state. Several codes share a kind, so the exact code is lost here.
 */
#include "console/host/windows/errors.h"

#include <windows.h>

namespace sprite::host::windows {

namespace {
// Missing from MinGW's headers.
constexpr unsigned long kErrorDiskQuotaExceeded = 1295;
} // namespace

HostError errorKindOf(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return HostError::NotFound;
    case ERROR_DIRECTORY: return HostError::NotADirectory;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return HostError::AlreadyExists;
    case ERROR_FILENAME_EXCED_RANGE:
    // Despite its name, this code is the system's message for a file name that is too long.
    case ERROR_BUFFER_OVERFLOW: return HostError::NameTooLong;
    case ERROR_TOO_MANY_OPEN_FILES: return HostError::TooManyOpenFiles;
    // A file opened elsewhere without sharing gives the first code, a range locked through
    // LockFileEx the second; a save reports both alike.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_BUSY: return HostError::InUse;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_NO_DATA: return HostError::DeviceNotConnected;
    case ERROR_BAD_UNIT:
    case ERROR_BAD_DEVICE: return HostError::DeviceMissing;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded: return HostError::NoSpace;
    case ERROR_FILE_TOO_LARGE: return HostError::FileTooLarge;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return HostError::OutOfMemory;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return HostError::IoError;
    case ERROR_BROKEN_PIPE: return HostError::BrokenPipe;
    case ERROR_ACCESS_DENIED: return HostError::AccessDenied;
    case ERROR_WRITE_PROTECT: return HostError::ReadOnlyFileSystem;
    case ERROR_CANT_RESOLVE_FILENAME: return HostError::LinkLoop;
    // Zero lands here too, so a result never means success; ask only after a failure.
    default: return HostError::Other;
    }
}

// The code is per thread and later calls may overwrite it, so call this before any cleanup. In a
// return statement it runs before local handles close.
HostError lastErrorKind() { return errorKindOf(GetLastError()); }

} // namespace sprite::host::windows
