#pragma once

#include "console/screen_mode.h"
#include "editor/sprite_set.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sprite {

struct Picture;

// A sheet is one picture of a set's sprites: each at the top-left of a cell of the set's
// widest width and tallest height, colour 0 around a smaller one, the cells left to
// right and top to bottom. A PNG text of this keyword keeps the names and sizes, a line
// "name width height" for each sprite, so that the sheet reads back as the same set.
inline constexpr const char* kSheetTextKeyword = "sprite-editor set";
// A thousand sprites is a game's whole set; ten times that bounds the memory and the
// work of one sheet.
inline constexpr int kMaxSheetSprites = 10000;
// A sheet of a thousand 16 x 16 sprites is 256,000 pixels, at a scale of 4 about four
// million; the bound keeps a sheet's decoded pixels within some 50 MB. One sprite alone
// keeps its own bounds (png_picture.h), which are larger at the largest scales.
inline constexpr std::size_t kMaxSheetPixels = 4 * 1024 * 1024;

// A size in sprite cells: a sprite's, or that of the cells of a sheet.
struct CellSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const CellSize&, const CellSize&) = default;
};

// The largest sprite of the mode, and whether the mode's sprites may have the size.
CellSize largestCells(ScreenMode mode);
bool holds(ScreenMode mode, CellSize size);

// A sprite on a sheet: its name, and its top-left cell and size, in sprite cells.
struct SheetPlace {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const SheetPlace&, const SheetPlace&) = default;
};

struct SheetLayout {
    CellSize size; // the whole sheet, in sprite cells
    std::vector<SheetPlace> places;
};

// Where the set's sprites go on a sheet of `columns` cells a row; 0, or more than the set
// has sprites, puts them all in one row.
SheetLayout layOutSheet(const SpriteSet& set, int columns);

// The text of a sheet of the set: "name width height" and a line feed for each sprite.
std::string sheetText(const SpriteSet& set);

// The places of a sheet's sprites, or why the picture cannot be read as that sheet.
using SheetPlaces = std::variant<std::vector<SheetPlace>, std::string>;

// The places that a sheet's text gives on a picture of widthPx x heightPx pixels, each
// sprite cell scale x scale of them. The text must name each sprite once, by a name a
// sprite may have and with a size a sprite of either mode may have (the mode is the
// caller's to hold them against), and the picture must be whole
// cells of the largest width and height, with as many rows as the sprites fill.
SheetPlaces placesFromSheetText(std::string_view text, int widthPx, int heightPx, int scale);

// The cells of a picture of widthPx x heightPx pixels cut into cells of `cell` sprite
// cells, scale x scale pixels each, left to right and top to bottom, named after the base
// with their number: walk1, walk2, ... The picture must be whole cells.
SheetPlaces placesOfCells(int widthPx, int heightPx, int scale, CellSize cell, std::string_view base);

// The sprite at the place on a picture of one pixel a cell, in the mode's colours, as
// spriteFromPicture maps a whole picture.
Sprite spriteAt(const Picture& cells, const SheetPlace& place, ScreenMode mode);

// Whether every cell of the sprite is colour 0.
bool isBlank(const Sprite& sprite);

} // namespace sprite
