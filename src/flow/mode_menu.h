#pragma once

#include "console/screen_mode.h"

namespace sprite {

class Console;

// The menu key that chooses the mode: "1" or "2".
constexpr char menuKeyOf(ScreenMode mode) { return mode == ScreenMode::Screen13 ? '1' : '2'; }

// Shows the mode menu in Screen13 and returns the chosen mode, the display already in it.
ScreenMode runModeMenu(Console& console);

} // namespace sprite
