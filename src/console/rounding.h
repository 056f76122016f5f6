#pragma once

#include <cmath>
#include <concepts>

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

// Integer division that rounds towards minus infinity (the built-in one rounds towards
// zero), so that the places before a start are numbered -1, -2, ... like those after it.
// b must not be 0.
template <std::integral T>
constexpr T floorDiv(T a, T b)
{
    const T q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace sprite
