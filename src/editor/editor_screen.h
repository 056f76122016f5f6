#pragma once

// The editor's screen: the set-up and the grid, and the elements that the edit pass and
// its key commands draw, each at the place that the editor state holds at the call.

namespace sprite {

class Console;
class EditorSession;
struct EditorState;
struct Sprite;

// The set-up drawing, done once: clears the screen, palette strip, help lines, preview
// and swatch frames. The banners' corner (x 260 to 311, y 0 to 11) is left empty for the
// run sequence to draw in before editing starts.
void setUpEditor(Console& console, EditorSession& session);
// The grid frame and lines, drawn at the start of every grid pass.
void drawGrid(Console& console, EditorSession& session);

// The current sprite drawn anew where another one, or the same one at another size,
// was shown: the grid's area cleared as far as the old grid reached, the grid, every
// cell as a painted cell looks once the cursor has left it, the preview (unless the set
// plays in it) and the text with the sprite's place and name.
void drawWholeSprite(Console& console, EditorSession& session);
// The preview's area cleared as far as the sprite shown there reached, and the frame and
// pixels of this sprite drawn in it.
void drawPreview(Console& console, EditorSession& session, const Sprite& sprite);
// The text row that shows the current sprite's place in the set and its name ("2/5
// walk2") when the set holds more than one sprite or its sprite is not named "pic";
// otherwise nothing, or blanks over the text it showed.
inline constexpr int kPlaceRow = 25;
void drawPlaceAndName(Console& console, EditorSession& session);

// The view moved where the cursor would leave it, by half its size, and the sprite
// drawn anew there; the preview's window moved with it.
void followCursor(Console& console, EditorSession& session);
// The grid's zoom one pitch larger (steps 1) or smaller (-1), the cursor's cell kept in
// the view.
void zoom(Console& console, EditorSession& session, int steps);

// The text row where the save dialogs ask their questions; a key without a command
// blanks it.
inline constexpr int kPromptRow = 18;

// The status line, cursor box, palette marker and colour swatch, in that order; before
// the cursor box, the mark and its box where they changed.
void drawPassElements(Console& console, EditorSession& session);

// The marker pixel above the current colour set back to black.
void eraseMarker(Console& console, const EditorState& state);
// The cursor box redrawn in grid grey, so that the cell's lines look like grid lines
// (without lines, the cells it covered drawn again).
void eraseCursor(Console& console, const EditorSession& session);
// The square under the cursor, lines included, filled in the current colour.
void drawPaintedCell(Console& console, const EditorSession& session);
// The cell under the cursor shown 1:1 in the preview, from the colour the sprite holds.
void drawPreviewPixel(Console& console, const EditorSession& session);
// The prompt row written over with blanks.
void blankPromptRow(Console& console);

// A cell whose colour changed without the cursor painting it (an undo, a redo, a tool),
// drawn as a painted cell looks once the cursor has left it: filled with its colour,
// grid lines grey; and its preview pixel. The next pass draws the cursor box over it.
void drawChangedCell(Console& console, const EditorSession& session, int x, int y);

// Where a frame pixel lies in the editor's screen. A cell position is given for pixels
// over the grid's view and for those beyond it, numbered on past its edges, so that a
// stroke can follow the pointer off the grid and back.
struct CellPosition {
    int x = 0;
    int y = 0;
    bool onGrid = false;
};
CellPosition cellAt(const EditorSession& session, int xPx, int yPx);
// The colour of the palette strip's line at a pixel, or -1 where the strip has no line.
int paletteColourAt(const EditorSession& session, int xPx, int yPx);

} // namespace sprite
