#pragma once

#include <string>

namespace sprite {

// The printed number form of a single-precision value: a blank or "-", up to 7
// significant digits, and a trailing blank.
std::string formatNumber(float value);

} // namespace sprite
