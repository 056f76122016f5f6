#include "console/host/name_limits.h"

#include <windows.h>

namespace sprite::host {

// NTFS takes names of up to 255 characters. Paths stay within MAX_PATH: the long-path
// form ("\\?\") is not used, so every file the program writes can be opened by every
// other Windows program.
std::size_t longestNameBytes() { return 255; }
std::size_t longestPathBytes() { return MAX_PATH; }

} // namespace sprite::host
