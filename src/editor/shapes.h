#pragma once

#include <vector>

namespace sprite {

// A cell of the sprite's grid, x from 1 to the width and y from 1 to the height; a
// shape's cells may lie beyond the sprite, and whoever draws them leaves those out.
struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class ShapeFill { Outline, Filled };

// The cells of a straight line from (x0, y0) to (x1, y1), both ends included, in the
// order a drag from the first to the second passes them: each one a step left, right,
// up, down or diagonal from the one before.
std::vector<Cell> lineCells(int x0, int y0, int x1, int y1);

// The cells of the box with the corners (x0, y0) and (x1, y1), given in either order:
// its border, or all of it. Row by row from the top, each row from the left.
std::vector<Cell> rectangleCells(int x0, int y0, int x1, int y1, ShapeFill fill);

// The cells of the ellipse that fits the same box, in the same order. The outline is
// symmetric left to right and top to bottom, touches the four sides of the box and has
// no gap between diagonal neighbours; the filled ellipse is the outline and every cell
// inside it. A box one cell wide or high gives its line of cells.
std::vector<Cell> ellipseCells(int x0, int y0, int x1, int y1, ShapeFill fill);

} // namespace sprite
