/*
 * Gives the POSIX rules for names: limits from <climits>, no drive letters, names identified by
 * their exact bytes.
 */
#include "console/host/name_limits.h"

#include <climits>

namespace sprite::host {

std::size_t longestNameBytes() { return NAME_MAX; }
std::size_t longestPathBytes() { return PATH_MAX; }

bool hasDriveLetters() { return false; }

std::string nameIdentity(std::string_view name) { return std::string(name); }

} // namespace sprite::host
