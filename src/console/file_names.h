#pragma once

#include "console/run_time_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprite {

// The rules for the names of output files that depend on the name alone.

// Whether the name begins with a drive letter and a colon ("c:").
bool hasDrive(std::string_view name);

// A name split into its components after "." and ".." are resolved on the text alone,
// as the system the program was made for resolves them. A leading ".." of a relative
// name stays: it leaves the current directory.
struct LexicalPath {
    std::string drive; // "C:", or empty
    bool absolute = false;
    std::vector<std::string> components;
    bool endsInSeparator = false;
};
LexicalPath resolveLexically(std::string_view name);

// The first count components as a path for the host, after the drive if there is one:
// absolute, or relative to the current directory; "." for none of a relative path.
std::string joinComponents(const LexicalPath& path, std::size_t count);

// The refusals that depend on the name alone: 52, 64 or 68; none when the name passes.
std::optional<ErrorNumber> checkOutputFileName(std::string_view name);

} // namespace sprite
