#pragma once

#include "console/host/files.h"
#include "console/host/host_error.h"

#include <optional>
#include <string>
#include <string_view>

namespace sprite::host {

// Why a file could not be given its new content: the host's refusal and the step that
// it refused.
struct FileFailure {
    HostError error;
    FileStep step;
};

enum class IfExists {
    Replace, // the file takes the new content in one step, keeping its attributes
    Refuse,  // nothing is replaced: a name that is taken fails with AlreadyExists
};

// Gives the file at the path, as the host names it, exactly these bytes: the one way the
// program writes a whole file. The bytes go to a temporary file beside the target,
// named after it (after removing those of runs that no longer run), which takes the
// target's place in one rename once it is on the disk, and the directory is flushed; so
// the target is at every moment the old file or the complete new one, and a failure
// leaves it as it was. A replaced file keeps its permissions, owner, access list,
// attributes and other names, its lock is honoured, and a symbolic link at the name
// stays a link to the new content. A device or a pipe is written as it is, giving up
// after 2 s without progress.
std::optional<FileFailure> replaceFile(const std::string& path, std::string_view bytes,
                                       IfExists ifExists = IfExists::Replace);

// The second half of replaceFile, for a caller that has found and opened the target
// itself (the console's output channels, which do that when a file is opened): the
// temporary file, its content, the attributes of the file it replaces, and the commit.
std::optional<FileFailure> replaceWith(Directory directory, const std::string& name, const ExistingFile* replaced,
                                       std::string_view bytes, IfExists ifExists = IfExists::Replace);

} // namespace sprite::host
