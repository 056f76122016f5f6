#pragma once

#include "console/screen_mode.h"

namespace sprite {

class Console;

// The mode the display is in when the mode menu shows; the window opens sized for it.
inline constexpr ScreenMode kStartMode = ScreenMode::Screen13;

// The whole program from the mode menu to its end; returns the process exit status.
int runSpriteEditor(Console& console);

} // namespace sprite
