#pragma once

namespace sprite {

struct Sprite;

// The paint colour and the cursor, held as a cell index and as a pixel offset that
// always move together: cursorPixelX = kCellPitchPx * (cursorCellX - 1), likewise for y.
struct EditorState {
    float currentColour = 0;
    float cursorCellX = 0;
    float cursorCellY = 0;
    float cursorPixelX = 0;
    float cursorPixelY = 0;
};

// Brings a colour or cursor that a key pushed one step too far back onto its end.
void clampEditorState(EditorState& state, const Sprite& sprite, float maxColour);

} // namespace sprite
