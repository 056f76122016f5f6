#pragma once

#include "support/png_image.h"

#include <string>
#include <string_view>

// Expected pixels for end-to-end tests, worked out from the fonts and the palette rather
// than from the program's console, so that the check does not share the console's faults.

namespace sprite::test {

// A colour of the VGA default palette as the window shows it.
Rgb vgaColour(int index);

// Compares the text cells of a frame with the text drawn there in the given colours:
// the 8 x 8 font for cells 8 pixels high, the 8 x 16 font for cells 16 pixels high.
// Row and column count from 1. Returns an empty text when every pixel matches, else
// where the first mismatch is.
std::string textMismatch(const RgbImage& frame, int row, int column, std::string_view text, int colour, int background,
                         int cellHeightPx);

// A check of one text in the 320 x 200 mode, in the colour on black in the 8 x 8 font, for
// waitForFrame.
inline auto textAt(int row, int column, std::string text, int colour)
{
    return [=](const RgbImage& frame) { return textMismatch(frame, row, column, text, colour, 0, 8); };
}

// Returns an empty text if no pixel in the rectangle has the colour, else where one is.
std::string colourAbsentMismatch(const RgbImage& frame, int x, int y, int widthPx, int heightPx, int colour);

} // namespace sprite::test
