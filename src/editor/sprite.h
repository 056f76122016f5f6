#pragma once

#include <vector>

namespace sprite {

// A whole single-precision value as a 16-bit integer, a half going to the even neighbour.
int toInteger(float value);

// The picture being made: a cell per (x, y) with x from 0 to width and y from 0 to
// height; row 0 and column 0 exist but are never used. Every cell starts at 0.
struct Sprite {
    float width = 0;
    float height = 0;
    std::vector<float> cells;

    static Sprite create(float width, float height);

    float cell(float x, float y) const { return cells[index(x, y)]; }
    void setCell(float x, float y, float colour) { cells[index(x, y)] = colour; }

private:
    std::size_t index(float x, float y) const;
};

} // namespace sprite
