#include "editor/editor_loop.h"

#include "console/console.h"
#include "editor/editor_geometry.h"
#include "editor/editor_screen.h"

namespace sprite {

namespace {

using keys::kDown;
using keys::kEsc;
using keys::kLeft;
using keys::kRight;
using keys::kUp;

void changeColour(Console& console, EditorState& state, float step)
{
    eraseMarker(console, state);
    // Not limited here: the next pass's clamps bring the colour back onto its end.
    state.currentColour += step;
}

void moveCursor(Console& console, EditorState& state, float cellsRight, float cellsDown)
{
    eraseCursor(console, state);
    state.cursorPixelX += kCellPitchPx * cellsRight;
    state.cursorCellX += cellsRight;
    state.cursorPixelY += kCellPitchPx * cellsDown;
    state.cursorCellY += cellsDown;
}

void paint(Console& console, EditorSession& session)
{
    EditorState& s = session.state;
    drawPaintedCell(console, s);
    session.sprite.setCell(s.cursorCellX, s.cursorCellY, s.currentColour);
    drawPreviewPixel(console, session);
}

} // namespace

void paintCells(Console& console, EditorSession& session, const Sprite& cells)
{
    // Cell by cell, the way a user paints: the cursor on the cell, the cell's colour
    // chosen, the space bar. The grid pass that follows draws the lines over the painted
    // squares, as it does after the cursor has left them.
    const EditorState start = session.state;
    for (float y = 1; y <= cells.height; ++y)
        for (float x = 1; x <= cells.width; ++x) {
            session.state.cursorCellX = x;
            session.state.cursorCellY = y;
            session.state.cursorPixelX = kCellPitchPx * (x - 1);
            session.state.cursorPixelY = kCellPitchPx * (y - 1);
            session.state.currentColour = cells.cell(x, y);
            paint(console, session);
        }
    session.state = start;
}

PassResult editPass(Console& console, EditorSession& session)
{
    EditorState& state = session.state;
    clampEditorState(state, session.sprite, session.maxColour());
    drawPassElements(console, session);

    // When no key waits, the poll shows the frame and sleeps up to 50 ms for host
    // events, so an idle editor costs almost nothing and a key is taken the moment it comes.
    const KeyString key = console.pollKey();

    if (key == "]")
        changeColour(console, state, 1);
    else if (key == "[")
        changeColour(console, state, -1);
    else if (key == "}")
        changeColour(console, state, 10);
    else if (key == "{")
        changeColour(console, state, -10);
    else if (key == kUp)
        moveCursor(console, state, 0, -1);
    else if (key == kDown)
        moveCursor(console, state, 0, 1);
    else if (key == kLeft)
        moveCursor(console, state, -1, 0);
    else if (key == kRight)
        moveCursor(console, state, 1, 0);
    else if (key == " ")
        paint(console, session);
    else if (key == kEsc)
        return PassResult::SaveQuestion;
    else if (key == "s")
        return PassResult::QuickSave;
    else
        blankPromptRow(console);
    return PassResult::Next;
}

PassResult runEditor(Console& console, EditorSession& session, ResumeAt from)
{
    // While the editor runs a close request must not lose the sprite: it asks the save
    // question.
    const ScopedCloseAction closeAsksToSave(console, CloseAction::PressEsc);
    if (from == ResumeAt::GridPass)
        drawGrid(console, session);
    for (;;) {
        const PassResult result = editPass(console, session);
        session.leaveSnapshot();
        if (result != PassResult::Next)
            return result;
    }
}

} // namespace sprite
