#pragma once

#include <string>

namespace sprite::test {

// The file exported from a 3 x 2 sprite in Screen13 whose top row holds 5, 0, 12 and
// whose bottom row is the given DATA line (without its line end).
std::string exportedThreeByTwo(const std::string& bottomRow);

} // namespace sprite::test
