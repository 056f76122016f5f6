#pragma once

#include "editor/edit_history.h"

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

} // namespace sprite
