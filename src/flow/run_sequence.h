#pragma once

#include "console/screen_mode.h"
#include "flow/sprite_files.h"

namespace sprite {

class Console;
class SpriteSnapshot;

// The mode the display is in when the mode menu shows; the window opens sized for it.
inline constexpr ScreenMode kStartMode = ScreenMode::Screen13;

// The whole program from the mode menu to its end; returns the process exit status.
// With a snapshot the editor leaves a copy of its sprite there after every change, for
// a RecoveryGuard (flow/recovery_guard.h); whoever keeps the sprite first keeps it.
int runSpriteEditor(Console& console, SpriteSnapshot* snapshot = nullptr);

// The program with files opened from the command line: the title screen and the
// grid-size chooser are skipped and the editor starts with the files' sprites painted
// in. Pictures alone ask for the mode at the mode menu first; a BASIC file names its own.
int runSpriteEditor(Console& console, const OpenedFiles& files, SpriteSnapshot* snapshot = nullptr);
// The mode the display starts in for those files.
ScreenMode startModeFor(const OpenedFiles& files);

} // namespace sprite
