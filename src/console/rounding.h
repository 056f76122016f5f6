#pragma once

#include <cmath>

namespace sprite {

// Every number the program keeps is a single-precision value that holds a whole number.
// Where one becomes an integer (a colour, an index, a pixel coordinate) it is rounded to
// the nearest integer, a half going to the even neighbour: this is that one rule. It does
// not depend on the floating-point rounding mode. The value must be finite and within
// the range of int; the callers that take any value check that first.
inline int toInteger(float value)
{
    // Exact in double: a float and its floor differ by less than 1 with no lost bits.
    const double below = std::floor(static_cast<double>(value));
    const double fraction = static_cast<double>(value) - below;
    const bool up = fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0);
    return static_cast<int>(up ? below + 1 : below);
}

} // namespace sprite
