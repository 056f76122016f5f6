#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sprite::host {

// The longest name of one directory entry, in bytes.
std::size_t longestNameBytes();
// The longest path the host takes in one piece, in bytes, its terminating zero included.
std::size_t longestPathBytes();

// Whether a letter and a colon at the start of a name ("c:pic.bas") name one of the
// host's drives. Where they do not, such a name is a path that cannot be found.
bool hasDriveLetters();

// The form in which two names in one directory are the same entry: the name itself where
// names differ by case, the name in capitals where "PIC.BAS" and "pic.bas" are one file.
std::string nameIdentity(std::string_view name);

} // namespace sprite::host
