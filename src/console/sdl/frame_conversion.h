#pragma once

#include "console/frame.h"
#include "console/frame_placement.h"

#include <array>
#include <cstdint>

namespace sprite {

// The window's pixel for each colour index of the frame, in the window's own 32-bit
// layout.
using PixelTable = std::array<std::uint32_t, 256>;

// Writes the frame into the rectangle place of a 32-bit buffer whose rows are pitchBytes
// apart, each frame pixel through the table and onto the square of buffer pixels it
// covers; a place smaller than the frame shows the nearest frame pixel of each buffer
// pixel. What lies outside place is left alone.
void drawFrameScaled(const Frame& frame, const PixelTable& pixelOf, const PixelRect& place, void* pixels,
                     int pitchBytes);

} // namespace sprite
