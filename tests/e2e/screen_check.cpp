/*
 * Works out what each pixel of a text should be from the glyph bitmaps and the palette, and
 * compares a captured frame with that. The checks return a description of the first pixel that is
 * wrong, or an empty text, so callers can chain them and stop at the first that is not empty.
 */
#include "e2e/screen_check.h"

#include "console/font_tables.h"

#include <cstdio>

namespace sprite::test {
namespace {

std::string describe(const Rgb& c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

} // namespace

Rgb vgaColour(int index)
{
    // The palette is a flat list of red, green and blue, so colour 15 starts at entry 45. The
    // index is not checked against the palette's end.
    const auto i = static_cast<std::size_t>(index) * 3;
    return Rgb{widenDacValue(kVgaPalette6Bit[i]), widenDacValue(kVgaPalette6Bit[i + 1]),
               widenDacValue(kVgaPalette6Bit[i + 2])};
}

std::string textMismatch(const RgbImage& frame, int row, int column, std::string_view text, int colour, int background,
                         int cellHeightPx)
{
    // The height also serves as the number of bytes per glyph below, so only 8 and 16 fit the
    // tables.
    const std::uint8_t* glyphs = cellHeightPx == 16 ? kGlyphs8x16.data() : kGlyphs8x8.data();
    const Rgb ink = vgaColour(colour);
    const Rgb paper = vgaColour(background);
    for (std::size_t n = 0; n < text.size(); ++n) {
        // Where char is signed, codes above 127 would otherwise give a negative index into the
        // glyphs.
        const auto code = static_cast<unsigned char>(text[n]);
        // Row 18, column 2 with 8-pixel cells starts at x = 8, y = 136.
        const int left = 8 * (column - 1 + static_cast<int>(n));
        const int top = cellHeightPx * (row - 1);
        for (int y = 0; y < cellHeightPx; ++y) {
            const std::uint8_t bits = glyphs[code * cellHeightPx + y];
            for (int x = 0; x < 8; ++x) {
                // The highest bit is the leftmost pixel. Clear bits are compared as well, so
                // leftovers behind the text count as a mismatch.
                const Rgb& expected = (bits & (0x80 >> x)) != 0 ? ink : paper;
                // This has to come before the frame is read. Only the right and bottom edges are
                // tested, so row and column must be at least 1.
                if (left + x >= frame.width || top + y >= frame.height) {
                    return "the text runs off the frame";
                }
                const Rgb& actual = frame.at(left + x, top + y);
                if (!(actual == expected)) {
                    return "character " + std::to_string(n + 1) + " ('" + std::string(1, text[n]) + "') at row " +
                           std::to_string(row) + ", column " + std::to_string(column + static_cast<int>(n)) +
                           ": pixel (" + std::to_string(left + x) + ", " + std::to_string(top + y) + ") is " +
                           describe(actual) + ", expected " + describe(expected);
                }
            }
        }
    }
    return {};
}

std::string colourAbsentMismatch(const RgbImage& frame, int x, int y, int widthPx, int heightPx, int colour)
{
    const Rgb unwanted = vgaColour(colour);
    // The rectangle is cut off at the right and bottom edges; a part outside the frame counts as
    // free of the colour.
    for (int py = y; py < y + heightPx && py < frame.height; ++py) {
        for (int px = x; px < x + widthPx && px < frame.width; ++px) {
            if (frame.at(px, py) == unwanted) {
                return "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") has colour " +
                       std::to_string(colour);
            }
        }
    }
    return {};
}

} // namespace sprite::test
