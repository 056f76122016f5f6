#pragma once

#include "editor/grid_view.h"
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

// What the editor's screen shows of the set beyond the cells themselves: the grid's
// area and view (the zoom stays from one sprite to the next), the frame of the grid as
// drawn and the part of the sprite the preview shows (another sprite's while the set
// plays), so that a redraw knows how far the picture it replaces reached; how long the
// text with the current sprite's place and name is (0 while none is shown), and the
// outlines drawn over the grid's lines.
struct EditorView {
    GridArea area;
    GridView grid;
    GridArea gridDrawn; // the frame and the scroll marks as drawn last
    PreviewWindow preview;
    std::size_t placeTextLength = 0;
    std::vector<CellsOutline> outlines;
};

} // namespace sprite
