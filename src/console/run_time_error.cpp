/*
 * Turns a run-time error into what the error stop shows: a fixed message for its number and an
 * address for the place that raised it. The constructor reduces the place to two 16-bit halves, so
 * the exception keeps no pointer to the file name, and address() only formats them later.
 */
#include "console/run_time_error.h"

#include <cstdio>
#include <string_view>

namespace sprite {

const char* runTimeErrorMessage(int number)
{
    switch (static_cast<ErrorNumber>(number)) {
    case errors::IllegalFunctionCall: return "Illegal function call";
    case errors::OutOfMemory: return "Out of memory";
    case errors::BadFileNameOrNumber: return "Bad file name or number";
    case errors::BadFileMode: return "Bad file mode";
    case errors::FileAlreadyOpen: return "File already open";
    case errors::DeviceIoError: return "Device I/O error";
    case errors::DiskFull: return "Disk full";
    case errors::BadFileName: return "Bad file name";
    case errors::TooManyFiles: return "Too many files";
    case errors::DeviceUnavailable: return "Device unavailable";
    case errors::PermissionDenied: return "Permission denied";
    case errors::PathFileAccessError: return "Path/File access error";
    case errors::PathNotFound: return "Path not found";
    default: return "Unprintable error";
    }
}

namespace {

// The segment half of an address: a 16-bit FNV-1a hash of the source file's name, so
// the same statement always shows the same address.
std::uint16_t segmentOf(std::string_view file)
{
    // Only the part after the last slash counts, so the directory of the build does not change the
    // address.
    const auto slash = file.find_last_of('/');
    if (slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    std::uint32_t hash = 2166136261u;
    for (char c : file) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

} // namespace

RunTimeError::RunTimeError(ErrorNumber number, SourcePlace where)
    : m_number(number)
    , m_segment(segmentOf(where.fileName))
    , m_offset(static_cast<std::uint16_t>(where.line))
{
}

std::string RunTimeError::address() const
{
    // Four digits, a colon, four digits and the terminating null fill the 10 bytes exactly.
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", m_segment, m_offset);
    return text;
}

} // namespace sprite
