#pragma once

#include "console/host/host_error.h"

#include <cstddef>
#include <string>

namespace sprite::host {

// Reads the named file, which must be a regular file: a device or a pipe is refused
// (NotARegularFile) rather than waited on or read without end, and so is a directory
// (IsADirectory). At most maxBytes + 1 bytes are read, so more than maxBytes means the
// file is larger than that.
Result<std::string> readWholeFile(const std::string& name, std::size_t maxBytes);

} // namespace sprite::host
