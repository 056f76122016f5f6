#pragma once

#include <string>
#include <string_view>

namespace sprite {

// The printed number form of a single-precision value: a blank or "-", up to 7
// significant digits, and a trailing blank.
std::string formatNumber(float value);

// A whole number written in decimal digits alone, from least to most; false, leaving
// number as it was, for anything else (a sign, a blank, too many digits).
bool parseWholeNumber(std::string_view text, int least, int most, int& number);

} // namespace sprite
