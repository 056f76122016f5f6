#pragma once

#include "console/frame.h"
#include "console/frame_placement.h"

#include <array>
#include <cstdint>

namespace sprite {

// Each palette entry as a ready 32-bit pixel, alpha in the top byte, then red, green, blue.
using ArgbPalette = std::array<std::uint32_t, 256>;

ArgbPalette toArgbPalette(const Palette& palette);

// Writes the frame's pixels through the palette into a buffer whose rows are pitchBytes
// apart (at least 4 bytes per pixel of the frame's width).
void convertFrameToArgb(const Frame& frame, const ArgbPalette& argb, void* pixels, int pitchBytes);

} // namespace sprite
