#pragma once

#include "editor/sprite.h"

namespace sprite {

class Console;

// Sets the sprite's size with the arrow keys until Enter and returns it. Both sides
// start at 0 and are raised to the smallest size by the first pass.
GridSize runGridSizeChooser(Console& console);

} // namespace sprite
