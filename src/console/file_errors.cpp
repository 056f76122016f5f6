/*
 * Turns a refusal by the host into a run-time error number through a constant table with one row
 * per host error and one column per kind of step. Starting a program is decided before the table
 * is searched, because there only a lack of memory is told apart. The lookup keeps no state, and
 * an error without a row becomes the general access error.
 */
#include "console/file_errors.h"

#include <array>

namespace sprite {

namespace {

using host::HostError;

// The rows below fill these fields by position, so their order must stay that of the table's
// columns.
struct Row {
    HostError error;
    ErrorNumber open;
    ErrorNumber writeFile;
    ErrorNumber writeDevice;
};

// A device that refuses data is a device error; a file system that does is an access
// error. A command interpreter that cannot start is an illegal call unless memory ran out.
constexpr ErrorNumber kOther = errors::PathFileAccessError;
constexpr ErrorNumber kDevice = errors::DeviceIoError;
constexpr std::array kRows = {
    //   host error                      open                          write a file                  write a device
    Row{HostError::NotFound, errors::PathNotFound, kOther, kDevice},
    Row{HostError::NotADirectory, errors::PathNotFound, kOther, kDevice},
    Row{HostError::AlreadyExists, kOther, kOther, kDevice},
    Row{HostError::NameTooLong, errors::BadFileName, kOther, kDevice},
    Row{HostError::TooManyOpenFiles, errors::TooManyFiles, kOther, kDevice},
    Row{HostError::InUse, errors::PermissionDenied, errors::PermissionDenied, errors::PermissionDenied},
    Row{HostError::DeviceNotConnected, errors::DeviceUnavailable, kDevice, kDevice},
    Row{HostError::DeviceMissing, errors::DeviceUnavailable, kOther, kDevice},
    Row{HostError::NoSpace, errors::DiskFull, errors::DiskFull, errors::DiskFull},
    Row{HostError::FileTooLarge, kOther, errors::DiskFull, errors::DiskFull},
    Row{HostError::OutOfMemory, errors::OutOfMemory, kOther, kDevice},
    Row{HostError::IoError, kOther, kDevice, kDevice},
    Row{HostError::BrokenPipe, kOther, kDevice, kDevice},
    Row{HostError::AccessDenied, kOther, kOther, kDevice},
    Row{HostError::NotPermitted, kOther, kOther, kDevice},
    Row{HostError::ReadOnlyFileSystem, kOther, kOther, kDevice},
    Row{HostError::IsADirectory, kOther, kOther, kDevice},
    Row{HostError::NotARegularFile, kOther, kOther, kDevice},
    Row{HostError::LinkLoop, kOther, kOther, kDevice},
    Row{HostError::Other, kOther, kOther, kDevice},
};

} // namespace

ErrorNumber errorNumberFor(HostError error, FileStep step)
{
    if (step == FileStep::StartProgram)
        return error == HostError::OutOfMemory ? errors::OutOfMemory : errors::IllegalFunctionCall;
    // The first matching row decides: DeviceMissing gives DeviceUnavailable at an open, kOther for
    // a file and kDevice for a device.
    for (const Row& row : kRows) {
        if (row.error != error)
            continue;
        switch (step) {
        case FileStep::Open: return row.open;
        case FileStep::WriteFile: return row.writeFile;
        case FileStep::WriteDevice: return row.writeDevice;
        // Answered before the loop, so the rows need no column for it.
        case FileStep::StartProgram: break;
        }
    }
    // Reached whatever the step was, so a new host error that should give kDevice on a device
    // needs a row.
    return kOther;
}

} // namespace sprite
