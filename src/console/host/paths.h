#pragma once

#include "console/host/host_error.h"

#include <string>
#include <string_view>

namespace sprite::host {

// A name in a directory, in the host's form: "dir/name" on POSIX, "dir\name" on Windows;
// the name alone for an empty directory.
std::string joinPath(std::string_view directory, std::string_view name);

// A path split before its last name: the directory ("." when the path has none) and the
// name, which is empty when the path ends in a separator.
struct PathParts {
    std::string directory;
    std::string name;
};
PathParts splitPath(std::string_view path);

// The folder that keeps the program's state between runs, named after the program:
// $XDG_STATE_HOME/NAME, or ~/.local/state/NAME when that variable is unset or not an
// absolute path, on POSIX; %LOCALAPPDATA%\NAME on Windows. NotFound when the user has no
// such place. The folder is only named here, not made.
Result<std::string> stateDirectory(std::string_view programName);

// Makes the directory and every missing one above it, each open to the user alone.
Failure makeDirectories(const std::string& path);

} // namespace sprite::host
