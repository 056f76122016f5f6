// Draws the program's desktop icon. From 55 pixels up it is the title picture in the
// colours of the default 256-colour palette, enlarged by the largest whole factor that
// fits the square and centred on colour 0, which is black. Whole factors keep every
// picture pixel a sharp square block, as the lettering looks on the title screen.
// Below that the lettering cannot be read, and the icon is the small mark that the
// window shows too: a tiny grid with a painted cell.
//
// Usage: make_icon SIZE OUTPUT.png

#include "console/font_tables.h"
#include "console/rounding.h"
#include "flow/pictures.h"
#include "flow/small_icon.h"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace sprite {
namespace {

constexpr int kPictureWidth = 55;
constexpr int kPictureHeight = 22;

struct Rgba {
    std::uint8_t r, g, b, a;
};

Rgba paletteColour(std::size_t index)
{
    return Rgba{widenDacValue(kVgaPalette6Bit[3 * index]), widenDacValue(kVgaPalette6Bit[3 * index + 1]),
                widenDacValue(kVgaPalette6Bit[3 * index + 2]), 255};
}

std::vector<Rgba> renderIcon(const Pictures& pictures, int sizePx)
{
    const int scale = sizePx / kPictureWidth;
    const int left = (sizePx - kPictureWidth * scale) / 2;
    const int top = (sizePx - kPictureHeight * scale) / 2;
    std::vector<Rgba> pixels(static_cast<std::size_t>(sizePx * sizePx), paletteColour(0));
    for (int y = 1; y <= kPictureHeight; ++y) {
        for (int x = 1; x <= kPictureWidth; ++x) {
            // The picture holds whole colour indices, taken as the screen's pixel
            // operation takes them.
            const float value = pictures.titlePicture[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            const auto index = static_cast<std::size_t>(toInteger(value)) & 0xFF;
            const Rgba colour = paletteColour(index);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const int px = left + (x - 1) * scale + dx;
                    const int py = top + (y - 1) * scale + dy;
                    pixels[static_cast<std::size_t>(py * sizePx + px)] = colour;
                }
        }
    }
    return pixels;
}

bool writePng(const std::string& path, int sizePx, const void* pixels)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(sizePx);
    png.height = static_cast<png_uint_32>(sizePx);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, pixels, 0, nullptr)) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", path.c_str(), png.message);
        return false;
    }
    return true;
}

} // namespace
} // namespace sprite

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon SIZE OUTPUT.png\n");
        return 2;
    }
    char* end = nullptr;
    const long sizePx = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || sizePx < 16 || sizePx > 1024) {
        std::fprintf(stderr, "make_icon: the size must be a whole number from 16 to 1024\n");
        return 2;
    }
    const int size = static_cast<int>(sizePx);
    if (size < sprite::kPictureWidth) {
        return sprite::writePng(argv[2], size, sprite::drawSmallIcon(size).data()) ? 0 : 1;
    }
    const sprite::Pictures pictures = sprite::loadPictures();
    return sprite::writePng(argv[2], size, sprite::renderIcon(pictures, size).data()) ? 0 : 1;
}
