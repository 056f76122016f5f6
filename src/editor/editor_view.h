#pragma once

#include "editor/sprite.h"

#include <cstddef>

namespace sprite {

// What the editor's screen shows of the set beyond the cells themselves, so that a
// redraw knows how far the picture it replaces reached: the grid's size, the size of
// the sprite in the preview (another one while the set plays), and how long the text
// with the current sprite's place and name is (0 while none is shown).
struct EditorView {
    GridSize grid;
    GridSize preview;
    std::size_t placeTextLength = 0;
};

} // namespace sprite
