#pragma once

#include "console/host/host_error.h"

#include <string>
#include <string_view>

namespace sprite::host {

// A new folder that only this user may enter, made exclusively (never one that exists
// already, which someone else could have prepared) in the system's folder for temporary
// files: $TMPDIR when that is an absolute path, else /tmp, on POSIX; the user's
// temporary folder on Windows. Its name is the prefix, a dash and six random characters.
Result<std::string> makePrivateTemporaryFolder(std::string_view prefix);

// The system's folder for temporary files, as makePrivateTemporaryFolder picks it.
std::string systemTemporaryFolder();

} // namespace sprite::host
