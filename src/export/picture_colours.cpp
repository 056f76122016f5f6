/*
 * Turns the pixels of a picture into the cells of a sprite. A picture with several pixels a cell
 * is first cut down to one, and each remaining pixel then becomes a colour number: 0 if fully
 * transparent, its own palette number if its colour agrees with the VGA entry, or else the result
 * of nearestColour.
 */
#include "export/png_picture.h"

#include "console/vga_palette.h"

namespace sprite {

namespace {

// The square root is left out because it would not change which entry is nearest. The largest
// result is 3 * 255 * 255 = 195075.
int squaredDistance(const Rgb& a, const Rgb& b)
{
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

} // namespace

int nearestColour(Rgb colour, ScreenMode mode)
{
    const Palette palette = vgaPalette(mode);
    const int highest = geometryOf(mode).highestColour;
    int best = 0;
    int bestDistance = squaredDistance(colour, palette[0]);
    // Distance 0 cannot be beaten, so the search ends there. The strict comparison below keeps the
    // lower number on a tie.
    for (int i = 1; i <= highest && bestDistance > 0; ++i) {
        const int distance = squaredDistance(colour, palette[static_cast<std::size_t>(i)]);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// The sprite of a picture of one pixel a cell.
Sprite spriteFromCells(const Picture& cells, ScreenMode mode)
{
    Sprite sprite = Sprite::create(static_cast<float>(cells.widthPx), static_cast<float>(cells.heightPx));
    // The 256-colour palette serves both modes here; the test against highest is what keeps a
    // number within the mode.
    const Palette vga = vgaPalette(ScreenMode::Screen13);
    const int highest = geometryOf(mode).highestColour;
    for (int y = 1; y <= cells.heightPx; ++y)
        for (int x = 1; x <= cells.widthPx; ++x) {
            const PicturePixel& pixel = cells.at(x - 1, y - 1);
            // Alpha is tested first, so a fully transparent pixel gives 0 whatever its palette
            // number. Any other alpha counts as opaque.
            int colour = 0;
            if (pixel.alpha == 0)
                colour = 0;
            else if (pixel.paletteIndex >= 0 && pixel.paletteIndex <= highest &&
                     pixel.colour == vga[static_cast<std::size_t>(pixel.paletteIndex)])
                colour = pixel.paletteIndex;
            else
                colour = nearestColour(pixel.colour, mode);
            sprite.setCell(static_cast<float>(x), static_cast<float>(y), static_cast<float>(colour));
        }
    return sprite;
}

} // namespace

Picture cellPicture(const Picture& picture, int scale)
{
    Picture cells;
    cells.widthPx = picture.widthPx / scale;
    cells.heightPx = picture.heightPx / scale;
    cells.pixels.reserve(static_cast<std::size_t>(cells.widthPx) * static_cast<std::size_t>(cells.heightPx));
    for (int y = 0; y < cells.heightPx; ++y)
        for (int x = 0; x < cells.widthPx; ++x)
            cells.pixels.push_back(picture.at(x * scale, y * scale));
    return cells;
}

Sprite spriteFromPicture(const Picture& picture, ScreenMode mode, int scale)
{
    // A picture of one pixel a cell is its own cells, and is not copied.
    return scale == 1 ? spriteFromCells(picture, mode) : spriteFromCells(cellPicture(picture, scale), mode);
}

} // namespace sprite
