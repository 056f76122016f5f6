#pragma once

#include "editor/sprite.h"

#include <cstddef>
#include <optional>

namespace sprite {

// A cell of the current sprite, counted from (1, 1).
struct CellSpot {
    int x = 0;
    int y = 0;
    friend bool operator==(const CellSpot&, const CellSpot&) = default;
};

// The mark and the box between it and the cursor, as the grid shows them.
struct MarkShown {
    CellSpot mark;
    CellSpot cursor;
    friend bool operator==(const MarkShown&, const MarkShown&) = default;
};

// What the editor's screen shows of the set beyond the cells themselves, so that a
// redraw knows how far the picture it replaces reached: the grid's size, the size of
// the sprite in the preview (another one while the set plays), how long the text with
// the current sprite's place and name is (0 while none is shown), and the mark with its
// box as drawn.
struct EditorView {
    GridSize grid;
    GridSize preview;
    std::size_t placeTextLength = 0;
    std::optional<MarkShown> mark;
};

} // namespace sprite
