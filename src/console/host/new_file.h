#pragma once

#include "console/host/host_error.h"

#include <string>
#include <string_view>

namespace sprite::host {

// Creates the file, which must not exist yet (an existing file or a link of that name is
// left alone and reported as AlreadyExists), writes the bytes, flushes them to the disk
// and closes it. A file that could not be written completely is removed again.
Failure writeNewFile(const std::string& path, std::string_view bytes);

// Makes the directory and every missing one above it, each open to the user alone.
Failure makeDirectories(const std::string& path);

} // namespace sprite::host
