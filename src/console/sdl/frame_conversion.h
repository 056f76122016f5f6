#pragma once

#include "console/frame.h"

#include <array>
#include <cstdint>

namespace sprite {

// Each palette entry as a ready 32-bit pixel, alpha in the top byte, then red, green, blue.
using ArgbPalette = std::array<std::uint32_t, 256>;

ArgbPalette toArgbPalette(const Palette& palette);

// Writes the frame's pixels through the palette into a buffer whose rows are pitchBytes
// apart (at least 4 bytes per pixel of the frame's width).
void convertFrameToArgb(const Frame& frame, const ArgbPalette& argb, void* pixels, int pitchBytes);

// Where a frame goes in a drawable: the largest whole-number scale that fits, centred,
// so that every frame pixel becomes the same square of screen pixels. A drawable smaller
// than the frame gets the frame shrunk to fit, keeping its shape.
struct PixelRect {
    int x = 0;
    int y = 0;
    int widthPx = 0;
    int heightPx = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

PixelRect placeFrame(int frameWidthPx, int frameHeightPx, int drawableWidthPx, int drawableHeightPx);

} // namespace sprite
