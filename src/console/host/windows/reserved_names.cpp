/*
 * Reduces a path component to its upper-case base name and compares that with the device names.
 */
#include "console/host/windows/reserved_names.h"

#include <array>
#include <cctype>
#include <string>

namespace sprite::host::windows {

bool isReservedDeviceName(std::string_view component)
{
    // Without a dot, find gives npos and the whole component stays; "Com1 .bas" becomes "Com1 "
    // here and "COM1" after the next steps.
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    std::string upper;
    for (char c : base)
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (std::string_view name : kPlain)
        if (upper == name)
            return true;
    // The length test comes first, so upper[3] exists, and "COM10" is not reserved.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

} // namespace sprite::host::windows
