#pragma once

#include <cstdint>
#include <vector>

namespace sprite {

// The program's mark for small icon sizes (16 to 48 pixels), where the title lettering
// would be unreadable: a 3 x 3 grid of editor cells in light grey lines with the middle
// cell painted yellow, on a transparent background.
//
// Returns sizePx * sizePx pixels, row by row from the top, each as red, green, blue and
// alpha bytes. sizePx must be at least 8.
std::vector<std::uint8_t> drawSmallIcon(int sizePx);

} // namespace sprite
