#pragma once

#include "editor/shapes.h"
#include "editor/sprite.h"

#include <cstddef>
#include <optional>

namespace sprite {

// The mark and the box between it and the cursor, as the grid shows them.
struct MarkShown {
    Cell mark;
    Cell cursor;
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
