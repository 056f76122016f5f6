#pragma once

#include <cstdint>
#include <exception>
#include <source_location>
#include <string>

namespace sprite {

namespace errors {
enum : int {
    IllegalFunctionCall = 5,
    OutOfMemory = 7,
    BadFileNameOrNumber = 52,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIoError = 57,
    DiskFull = 61,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
};
}

// The message of a run-time error number; "Unprintable error" for a number without one.
const char* runTimeErrorMessage(int number);

// A failed console operation. Thrown where the operation fails and turned into the
// run-time error stop by runProgram; the place it was raised is shown as its address.
class RunTimeError : public std::exception {
public:
    explicit RunTimeError(int number, std::source_location where = std::source_location::current());

    int number() const { return m_number; }
    const char* what() const noexcept override { return runTimeErrorMessage(m_number); }

    // The place of the failing statement as "SSSS:OOOO": a hash of the source file and its line.
    std::string address() const;

private:
    int m_number;
    std::uint16_t m_segment;
    std::uint16_t m_offset;
};

// Thrown by endProgram and the error stop to unwind the whole run back to main, so
// that destructors close files and the window. Not derived from std::exception on
// purpose: nothing but runProgram and main should ever catch it.
struct ProgramEnd {
    int exitStatus = 0;
};

} // namespace sprite
