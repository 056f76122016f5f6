#pragma once

#include "console/screen_mode.h"
#include "flow/sprite_files.h"

namespace sprite {

class Console;

// The mode the display is in when the mode menu shows; the window opens sized for it.
inline constexpr ScreenMode kStartMode = ScreenMode::Screen13;

// The whole program from the mode menu to its end; returns the process exit status.
int runSpriteEditor(Console& console);

// The program with a file opened from the command line: the title screen and the
// grid-size chooser are skipped and the editor starts with the file's cells painted in.
// A picture asks for the mode at the mode menu first; a BASIC file names its own.
int runSpriteEditor(Console& console, const LoadedFile& file);
// The mode the display starts in for that file.
ScreenMode startModeFor(const LoadedFile& file);

} // namespace sprite
