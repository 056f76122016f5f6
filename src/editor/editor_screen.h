#pragma once

// The editor's screen elements that the edit pass and its key commands draw. Each takes
// its position from the editor state as it is at the call.

namespace sprite {

class Console;
class EditorSession;
struct EditorState;

// The text row where the save dialogs ask their questions; a key without a command
// blanks it.
inline constexpr int kPromptRow = 18;

// The status line, cursor box, palette marker and colour swatch, in that order.
void drawPassElements(Console& console, const EditorSession& session);

// The marker pixel above the current colour set back to black.
void eraseMarker(Console& console, const EditorState& state);
// The cursor box redrawn in grid grey, so that the cell's lines look like grid lines.
void eraseCursor(Console& console, const EditorState& state);
// The square under the cursor, lines included, filled in the current colour.
void drawPaintedCell(Console& console, const EditorState& state);
// The cell under the cursor shown 1:1 in the preview, from the colour the sprite holds.
void drawPreviewPixel(Console& console, const EditorSession& session);
// The prompt row written over with blanks.
void blankPromptRow(Console& console);

} // namespace sprite
