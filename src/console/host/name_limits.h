#pragma once

#include <cstddef>

namespace sprite::host {

// The longest name of one directory entry, in bytes.
std::size_t longestNameBytes();
// The longest path the host takes in one piece, in bytes, its terminating zero included.
std::size_t longestPathBytes();

} // namespace sprite::host
