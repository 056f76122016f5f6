#pragma once

#include <string_view>

namespace sprite::host::windows {

// Whether Windows takes a path component for one of its devices rather than a file: CON,
// PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, in any case, with any extension and
// with blanks before the extension ("nul.txt", "Com1 .bas"). Such a name means the
// device in every directory.
bool isReservedDeviceName(std::string_view component);

} // namespace sprite::host::windows
