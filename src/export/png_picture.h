#pragma once

#include "console/frame.h"
#include "console/screen_mode.h"
#include "editor/sprite.h"
#include "editor/sprite_set.h"
#include "export/export_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sprite {

// The largest sprite, 640 x 480 cells, is 300 KiB of samples a pixel a cell, a little
// more in the richest form (RGBA, 16 bits a channel, uncompressed: 2.4 MB); sheets and
// larger scales stay below this too.
inline constexpr std::size_t kMaxPictureFileBytes = 16 * 1024 * 1024;
// A picture of one sprite may have as many pixels as this: the largest sprite at a scale
// of 4 (4,915,200), and the sprites of 55 x 22 cells at every scale (4,956,160 at 64). It
// bounds the picture's decoded pixels within some 100 MB.
inline constexpr std::size_t kMaxPicturePixels = 8 * 1024 * 1024;
// The numbers of pixels a cell may take in a picture, across and down.
inline constexpr int kMinPictureScale = 1;
inline constexpr int kMaxPictureScale = 64;

// One pixel of a PNG picture, widened to 8 bits a channel. A pixel of a palette image
// keeps its palette number as well.
struct PicturePixel {
    Rgb colour;
    std::uint8_t alpha = 255;
    int paletteIndex = -1; // -1 for a grey or RGB image
};

struct Picture {
    int widthPx = 0;
    int heightPx = 0;
    std::vector<PicturePixel> pixels; // row by row from the top
    // The text that names the sprites of a sheet (sprite_sheet.h), when the file has one.
    std::optional<std::string> setText;

    const PicturePixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * widthPx + x)]; }
};

using PictureResult = std::variant<Picture, FileRefusal>;

// What a picture is read as: one sprite, or a sheet of sprites (sprite_sheet.h).
enum class PictureUse { OneSprite, Sheet };

// Reads a PNG file from its bytes: palette, grey, grey with alpha, RGB and RGBA images of
// every bit depth, interlaced or not. One sprite must be whole cells of scale x scale
// pixels, of a size a sprite of the mode can have (of mode 12, the larger, when no mode
// is given), and at most kMaxPicturePixels; a sheet, and a picture that has a sheet's
// text, may also be any size up to kMaxSheetPixels, and what its sprites make of it is
// checked by the caller. A broken, truncated or oversized file is refused with the
// reason. Refusals are about the file as a whole (line 0).
PictureResult readPng(std::string_view bytes, int scale = 1, PictureUse use = PictureUse::OneSprite,
                      std::optional<ScreenMode> mode = std::nullopt);

// The colour number of the mode, from 0 to its highest colour, whose palette entry is
// nearest to the colour: the lowest-numbered exact match, or else the entry at the
// smallest Euclidean distance in 8-bit RGB, the lowest number winning a tie.
int nearestColour(Rgb colour, ScreenMode mode);

// A picture of scale x scale pixels a cell as one pixel a cell: each cell's top-left
// pixel, the one that gives the cell its colour. The picture must be whole cells.
Picture cellPicture(const Picture& picture, int scale);

// The sprite a picture shows in the mode, a cell taking its colour from its top-left
// pixel (the one cellPicture keeps). A pixel of a palette image whose entry is the VGA
// palette's entry of the same number, within the mode, keeps that number, so colours
// that look alike (0 and 16, 15 and 31) stay apart; every other pixel is mapped by its
// colour, and a fully transparent pixel gives 0.
Sprite spriteFromPicture(const Picture& picture, ScreenMode mode, int scale = 1);

// The sprite as an indexed PNG whose palette is the mode's (256 or 16 entries of the VGA
// palette, all opaque), each cell scale x scale pixels.
std::string writePng(ScreenMode mode, const Sprite& sprite, int scale = 1);

// The set as a sheet of the same kind of PNG, `columns` cells a row (0: all in one row),
// with the text that names its sprites (sprite_sheet.h). A set of one sprite named "pic"
// is the picture that writePng makes of that sprite, without a text.
std::string writeSheet(ScreenMode mode, const SpriteSet& set, int scale = 1, int columns = 0);

} // namespace sprite
