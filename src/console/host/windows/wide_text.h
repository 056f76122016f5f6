#pragma once

#include <string>
#include <string_view>

namespace sprite::host::windows {

// Windows names files in UTF-16; the program's texts are UTF-8 (file names are plain
// ASCII by the time they get here, the directory may hold anything).
std::wstring wideText(std::string_view text);
std::string narrowText(std::wstring_view text);

} // namespace sprite::host::windows
