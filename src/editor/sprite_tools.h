#pragma once

#include "editor/edit_history.h"
#include "editor/shapes.h"

#include <vector>

namespace sprite {

struct Sprite;

// The tools, as the changes they would make to the sprite's cells; the sprite itself is
// left alone. Only cells whose colour changes are listed, row by row from the top.

// The 4-connected cells of the colour of cell (x, y), that cell included, in colour.
std::vector<CellChange> floodFill(const Sprite& sprite, int x, int y, int colour);
// The picture mirrored left to right.
std::vector<CellChange> mirrorLeftRight(const Sprite& sprite);
// The picture mirrored top to bottom.
std::vector<CellChange> mirrorTopBottom(const Sprite& sprite);
// The picture moved one cell right (dx 1), left (-1), down (dy 1) or up (-1); what
// leaves one edge comes back at the other.
std::vector<CellChange> shiftWrapping(const Sprite& sprite, int dx, int dy);
// The given cells in colour, as a shape tool draws them; cells beyond the sprite are
// left out, and a cell given twice is listed once.
std::vector<CellChange> drawCells(const Sprite& sprite, const std::vector<Cell>& cells, int colour);
// Every cell of colour `from` in colour `to`, wherever it lies.
std::vector<CellChange> swapColour(const Sprite& sprite, int from, int to);

// The colours of a box of cells, taken from one sprite to be put into any other.
struct Clip {
    int width = 0;
    int height = 0;
    std::vector<int> colours; // row by row from the top

    // The colour at (x, y), x from 1 to the width and y from 1 to the height.
    int colour(int x, int y) const { return colours[static_cast<std::size_t>((y - 1) * width + (x - 1))]; }
    friend bool operator==(const Clip&, const Clip&) = default;
};

// The colours of the box with the corners (x0, y0) and (x1, y1), given in either order,
// as far as it lies on the sprite; a box wholly beyond the sprite gives an empty clip.
Clip copyBox(const Sprite& sprite, int x0, int y0, int x1, int y1);

// What a cut takes away, and the changes that leave its cells in colour 0.
struct Cut {
    Clip clip;
    std::vector<CellChange> changes;
};
Cut cutBox(const Sprite& sprite, int x0, int y0, int x1, int y1);

// The clip with its top-left cell at (x, y), colour 0 included; what falls beyond the
// sprite's edges is cut off.
std::vector<CellChange> pasteClip(const Sprite& sprite, const Clip& clip, int x, int y);

} // namespace sprite
