#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sprite::host {

// The name of the temporary file that becomes the target named here: a hidden file
// beginning with the target's own name, so that a person who finds one left behind
// knows what it belongs to, followed by the process that made it and a serial number,
// so that a later save can tell whether its maker still runs. A long target name is
// cut so that the whole stays within the longest name a directory takes.
// Example: "pic.bas" by process 4711 -> ".pic.bas.sprite-4711-0.tmp".
std::string temporaryNameFor(std::string_view target, long processId, unsigned serial);

// The process that made a temporary file of the name temporaryNameFor gives for this
// target, or nullopt for any other name: a temporary file of another target, and a file
// of the user's own that only looks like one.
std::optional<long> makerOfTemporaryName(std::string_view name, std::string_view target);

} // namespace sprite::host
