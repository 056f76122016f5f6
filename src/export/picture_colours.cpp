#include "export/png_picture.h"

#include "console/vga_palette.h"

namespace sprite {

namespace {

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
    for (int i = 1; i <= highest && bestDistance > 0; ++i) {
        const int distance = squaredDistance(colour, palette[static_cast<std::size_t>(i)]);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

Sprite spriteFromPicture(const Picture& picture, ScreenMode mode, int scale)
{
    const int columns = picture.widthPx / scale;
    const int rows = picture.heightPx / scale;
    Sprite sprite = Sprite::create(static_cast<float>(columns), static_cast<float>(rows));
    const Palette vga = vgaPalette(ScreenMode::Screen13);
    const int highest = geometryOf(mode).highestColour;
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= columns; ++x) {
            const PicturePixel& pixel = picture.at((x - 1) * scale, (y - 1) * scale);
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

} // namespace sprite
