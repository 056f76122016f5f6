#pragma once

#include "console/screen_mode.h"
#include "editor/sprite.h"

#include <string>

namespace sprite {

class Console;

// Polls until a key arrives and discards it.
void waitForKey(Console& console);

// The menu key that chooses the mode: "1" or "2".
constexpr char menuKeyOf(ScreenMode mode) { return mode == ScreenMode::Screen13 ? '1' : '2'; }

// Shows the mode menu in Screen13 and returns the chosen mode, the display already in it.
ScreenMode runModeMenu(Console& console);

// The title screen's instructions and credits, then a key wait.
void showTitleScreen(Console& console);

// Sets the sprite's size with the arrow keys until Enter and returns it. Both sides
// start at 0 and are raised to 2 by the first pass.
GridSize runGridSizeChooser(Console& console);

// The final screen after a final save: the name, " saved to:", the current directory
// and a key wait. The program ends after it.
void showFinalScreen(Console& console, const std::string& fileName);

} // namespace sprite
