#pragma once

#include <cstddef>
#include <string>

namespace sprite::host {

// A file read into memory.
struct FileContents {
    std::string bytes;
    std::string failure; // the host's reason when it could not be read, else empty
};

// Reads the named file, which must be a regular file: a device, a pipe or a directory is
// refused with the host's reason rather than waited on or read without end. At most
// maxBytes + 1 bytes are read, so more than maxBytes means the file is larger than that.
FileContents readWholeFile(const std::string& name, std::size_t maxBytes);

} // namespace sprite::host
