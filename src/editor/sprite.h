#pragma once

#include "console/screen_mode.h"

#include <string>
#include <vector>

namespace sprite {

// The sprite's size in cells, as the grid-size chooser leaves it: from 2 x 2 to 55 x 22
// once the chooser has run.
struct GridSize {
    float width = 0;
    float height = 0;
    friend bool operator==(const GridSize&, const GridSize&) = default;
};

// The sizes the grid-size chooser allows, in cells, which the grid of old holds whole at
// 5 pixels a cell.
inline constexpr int kMinSpriteSide = 2;
inline constexpr int kMaxSpriteWidth = 55;
inline constexpr int kMaxSpriteHeight = 22;

// The largest sprite of a mode: its whole screen, a cell a pixel.
GridSize largestSprite(ScreenMode mode);
// Whether a sprite of the mode may have that size: from 2 x 2 to the mode's screen.
bool isSpriteSize(ScreenMode mode, float width, float height);
// The sizes of the mode as the messages say them: "2 to 320 cells wide and 2 to 200 high".
std::string spriteSizeLimitsText(ScreenMode mode);

// The picture being made: a cell per (x, y) with x from 0 to width and y from 0 to
// height; row 0 and column 0 exist but are never used. Every cell starts at 0.
struct Sprite {
    float width = 0;
    float height = 0;
    std::vector<float> cells;

    static Sprite create(float width, float height);

    float cell(float x, float y) const { return cells[index(x, y)]; }
    void setCell(float x, float y, float colour) { cells[index(x, y)] = colour; }

    friend bool operator==(const Sprite&, const Sprite&) = default;

private:
    std::size_t index(float x, float y) const;
};

} // namespace sprite
