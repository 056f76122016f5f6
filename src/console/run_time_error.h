#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace sprite {

// The numbers of the run-time errors that the program's operations raise.
enum class ErrorNumber : int {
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

// The short spelling of the numbers where they are raised: errors::PathNotFound.
namespace errors {
using enum ErrorNumber;
}

// The message of a run-time error number; "Unprintable error" for a number without one.
const char* runTimeErrorMessage(int number);

// The place in the source where a RunTimeError is raised, taken at the call site like
// std::source_location. Debian's Clang 14 cannot build libstdc++'s std::source_location,
// so this one is made from the builtins that GCC and Clang both have.
struct SourcePlace {
    const char* fileName = "";
    unsigned line = 0;

    static constexpr SourcePlace current(const char* fileName = __builtin_FILE(), unsigned line = __builtin_LINE())
    {
        return {fileName, line};
    }
};

// A failed console operation. Thrown where the operation fails and turned into the
// run-time error stop by runProgram; the place it was raised is shown as its address.
class RunTimeError : public std::exception {
public:
    explicit RunTimeError(ErrorNumber number, SourcePlace where = SourcePlace::current());

    // The number as the error stop shows it.
    int number() const { return static_cast<int>(m_number); }
    const char* what() const noexcept override { return runTimeErrorMessage(number()); }

    // The place of the failing statement as "SSSS:OOOO": a hash of the source file and its line.
    std::string address() const;

private:
    ErrorNumber m_number;
    std::uint16_t m_segment;
    std::uint16_t m_offset;
};

// Thrown by endProgram and the error stop to unwind the whole run back to main, so
// that destructors close files and the window. Not derived from std::exception on
// purpose: nothing but runProgram and main should ever catch it.
struct ProgramEnd {
    int exitStatus = 0;
};

// Thrown by the line editor's break (Ctrl+C, Ctrl+Break) to unwind to runProgram, which
// shows the break stop; on the way a layer that owns unsaved work can save it.
struct BreakRequested {};

} // namespace sprite
