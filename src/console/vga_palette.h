#pragma once

#include "console/frame.h"
#include "console/screen_mode.h"

namespace sprite {

// The palette a mode shows: the VGA default palette's 256 entries in Screen13, its first
// 16 in Screen12 (the other entries black).
Palette vgaPalette(ScreenMode mode);

} // namespace sprite
