#pragma once

#include <string>
#include <string_view>

namespace sprite::host::windows {

// Windows names files in UTF-16; the program's texts, names of files and folders among
// them, are UTF-8.
std::wstring wideText(std::string_view text);
std::string narrowText(std::wstring_view text);

} // namespace sprite::host::windows
