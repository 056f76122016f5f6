#pragma once

#include "editor/shapes.h"
#include "editor/sprite.h"

#include <cstddef>
#include <vector>

namespace sprite {

// A box of cells outlined on the grid's lines, in a colour: the mark, the box between
// it and the cursor, a rectangle being dragged.
struct CellsOutline {
    Cell from;
    Cell to;
    int colour = 0;
    friend bool operator==(const CellsOutline&, const CellsOutline&) = default;
};

// What the editor's screen shows of the set beyond the cells themselves, so that a
// redraw knows how far the picture it replaces reached: the grid's size, the size of
// the sprite in the preview (another one while the set plays), how long the text with
// the current sprite's place and name is (0 while none is shown), and the outlines drawn
// over the grid's lines.
struct EditorView {
    GridSize grid;
    GridSize preview;
    std::size_t placeTextLength = 0;
    std::vector<CellsOutline> outlines;
};

} // namespace sprite
