#pragma once

#include "console/screen_mode.h"

#include <string>

namespace sprite {

class Console;

// Polls until a key arrives and discards it.
void waitForKey(Console& console);

// Shows the mode menu in Screen13 and returns the chosen mode, the display already in it.
ScreenMode runModeMenu(Console& console);

// The title screen's instructions and credits, then a key wait.
void showTitleScreen(Console& console);

// Sets the sprite's size with the arrow keys until Enter. Both start at 0 and are
// raised to 2 by the first pass.
void runGridSizeChooser(Console& console, float& width, float& height);

// The final screen after a final save: the name, " saved to:", the current directory,
// a key wait, and the program's end. Does not return.
[[noreturn]] void showFinalScreen(Console& console, const std::string& fileName);

} // namespace sprite
