#pragma once

#include "console/file_names.h"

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

    void open(std::string_view name, int channel);
    // Appends the bytes exactly as given (line ends are the caller's).
    void write(int channel, std::string_view bytes);
    // Writes out the buffer and closes; a channel that is not open is skipped.
    void close(int channel);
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
