#include "console/host/name_limits.h"

#include "console/host/windows/wide_text.h"

#include <windows.h>

namespace sprite::host {

// NTFS takes names of up to 255 characters. Paths stay within MAX_PATH: the long-path
// form ("\\?\") is not used, so every file the program writes can be opened by every
// other Windows program.
std::size_t longestNameBytes() { return 255; }
std::size_t longestPathBytes() { return MAX_PATH; }

bool hasDriveLetters() { return true; }

// Windows' file systems compare names without regard to case, by the same upper-casing
// that CharUpperBuffW does.
std::string nameIdentity(std::string_view name)
{
    std::wstring wide = windows::wideText(name);
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return windows::narrowText(wide);
}

} // namespace sprite::host
