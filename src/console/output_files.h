#pragma once

#include "console/file_names.h"
#include "console/run_time_error.h"

#include <memory>
#include <string_view>

namespace sprite {

// The output channels 1 to 255. Every failure throws RunTimeError with its number.
// A file's new content is written to a temporary file beside it and renamed over it on
// close, so a failure never leaves a half-written or emptied file behind.
class OutputFiles {
public:
    OutputFiles();
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // A failure is raised at the given place, the statement that asked for the operation.
    void open(std::string_view name, int channel, SourcePlace where = SourcePlace::current());
    // Appends the bytes exactly as given (line ends are the caller's).
    void write(int channel, std::string_view bytes, SourcePlace where = SourcePlace::current());
    // Writes out the buffer and closes; a channel that is not open is skipped.
    void close(int channel, SourcePlace where = SourcePlace::current());
    // Gives the named file exactly these bytes in one step, by the same name rules, with
    // the same refusals, as a channel opened, written and closed: the program's saves.
    void save(std::string_view name, std::string_view bytes, SourcePlace where = SourcePlace::current());
    // Closes every open channel as the program ends; never throws.
    void closeAll() noexcept;
    // Closes every open channel without writing anything out, so that each replaced file
    // stays exactly as it was: what a run that failed does with its files.
    void abandonAll() noexcept;
    bool isOpen(int channel) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace sprite
