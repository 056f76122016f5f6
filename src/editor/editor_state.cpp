#include "editor/editor_state.h"

#include "editor/editor_geometry.h"
#include "editor/sprite.h"

namespace sprite {

// The tests run in this order with strict comparisons and limits taken from the sizes at
// the moment of the test; a value at most one step outside comes back onto its end.
void clampEditorState(EditorState& state, const Sprite& sprite, float maxColour)
{
    if (state.currentColour > maxColour)
        state.currentColour = maxColour;
    if (state.currentColour < 0)
        state.currentColour = 0;
    if (state.cursorPixelX > kCellPitchPx * sprite.width - kCellPitchPx) {
        state.cursorPixelX = kCellPitchPx * sprite.width - kCellPitchPx;
        state.cursorCellX = sprite.width;
    }
    if (state.cursorPixelY > kCellPitchPx * sprite.height - kCellPitchPx) {
        state.cursorPixelY = kCellPitchPx * sprite.height - kCellPitchPx;
        state.cursorCellY = sprite.height;
    }
    if (state.cursorPixelX < 0) {
        state.cursorPixelX = 0;
        state.cursorCellX = 1;
    }
    if (state.cursorPixelY < 0) {
        state.cursorPixelY = 0;
        state.cursorCellY = 1;
    }
}

} // namespace sprite
