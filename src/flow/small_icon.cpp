#include "flow/small_icon.h"

#include "console/vga_palette.h"

#include <algorithm>
#include <cstddef>

namespace sprite {
namespace {

constexpr int kCellsPerSide = 3;
constexpr std::uint8_t kLineColour = 7;     // light grey, as the editor's grid
constexpr std::uint8_t kCellColour = 0;     // black, an unpainted cell
constexpr std::uint8_t kPaintedColour = 14; // yellow

void put(std::vector<std::uint8_t>& pixels, int sizePx, int x, int y, Rgb colour)
{
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(sizePx) + static_cast<std::size_t>(x)) * 4;
    pixels[at] = colour.r;
    pixels[at + 1] = colour.g;
    pixels[at + 2] = colour.b;
    pixels[at + 3] = 255;
}

} // namespace

std::vector<std::uint8_t> drawSmallIcon(int sizePx)
{
    // Lines one pixel wide up to 31 pixels, thicker above, so that they stay visible
    // when the desktop shows the icon at its own size; the cells take what is left, and
    // any rest is an even margin.
    const int lineWidthPx = std::max(1, sizePx / 16);
    const int cellPx = (sizePx - (kCellsPerSide + 1) * lineWidthPx) / kCellsPerSide;
    const int gridPx = kCellsPerSide * cellPx + (kCellsPerSide + 1) * lineWidthPx;
    const int marginPx = (sizePx - gridPx) / 2;
    const int pitchPx = cellPx + lineWidthPx;

    const Palette palette = vgaPalette(ScreenMode::Screen13);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sizePx) * static_cast<std::size_t>(sizePx) * 4, 0);
    for (int y = 0; y < gridPx; ++y) {
        for (int x = 0; x < gridPx; ++x) {
            const bool onLine = x % pitchPx < lineWidthPx || y % pitchPx < lineWidthPx;
            const bool middleCell = x / pitchPx == kCellsPerSide / 2 && y / pitchPx == kCellsPerSide / 2;
            const std::uint8_t colour = onLine ? kLineColour : middleCell ? kPaintedColour : kCellColour;
            put(pixels, sizePx, marginPx + x, marginPx + y, palette[colour]);
        }
    }
    return pixels;
}

} // namespace sprite
