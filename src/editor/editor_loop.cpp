#include "editor/editor_loop.h"

#include "console/console.h"
#include "console/rounding.h"
#include "editor/editor_commands.h"
#include "editor/editor_geometry.h"
#include "editor/editor_screen.h"
#include "editor/shapes.h"

namespace sprite {

namespace {

// The cursor moved to a cell and the cell painted, drawn as the arrow keys and the space
// bar would draw it.
void paintAt(Console& console, EditorSession& session, int x, int y)
{
    EditorState& s = session.state;
    moveCursor(console, s, static_cast<float>(x) - s.cursorCellX, static_cast<float>(y) - s.cursorCellY);
    const CellChange change = paint(console, session);
    if (change.before != change.after)
        session.stroke->changes.push_back(change);
}

// The pointer dragged from the stroke's last cell to (x, y): every grid cell on the
// straight line between them, the last cell left out, is painted in turn, so that a
// fast drag leaves no gaps.
void dragTo(Console& console, EditorSession& session, int x, int y)
{
    Stroke& stroke = *session.stroke;
    const std::vector<Cell> line = lineCells(stroke.lastCellX, stroke.lastCellY, x, y);
    const int w = toInteger(session.sprite().width), h = toInteger(session.sprite().height);
    for (std::size_t i = 1; i < line.size(); ++i)
        if (line[i].x >= 1 && line[i].x <= w && line[i].y >= 1 && line[i].y <= h)
            paintAt(console, session, line[i].x, line[i].y);
    stroke.lastCellX = x;
    stroke.lastCellY = y;
}

void handleMouse(Console& console, EditorSession& session, const MouseEvent& mouse)
{
    using Kind = MouseEvent::Kind;
    using Button = MouseEvent::Button;
    const CellPosition cell = cellAt(session, mouse.xPx, mouse.yPx);
    switch (mouse.kind) {
    case Kind::Press:
        if (mouse.button == Button::Left) {
            finishStroke(session);
            if (cell.onGrid) {
                session.stroke = Stroke{cell.x, cell.y, {}};
                paintAt(console, session, cell.x, cell.y);
            } else if (const int colour = paletteColourAt(session, mouse.xPx, mouse.yPx); colour >= 0) {
                takeColour(console, session.state, static_cast<float>(colour));
            }
        } else if (mouse.button == Button::Right && cell.onGrid) {
            takeColour(console, session.state,
                       session.sprite().cell(static_cast<float>(cell.x), static_cast<float>(cell.y)));
        }
        break;
    case Kind::Move:
        if (session.stroke && (cell.x != session.stroke->lastCellX || cell.y != session.stroke->lastCellY))
            dragTo(console, session, cell.x, cell.y);
        break;
    case Kind::Release:
        if (mouse.button == Button::Left)
            finishStroke(session);
        break;
    case Kind::WheelUp: changeColour(console, session.state, 1); break;
    case Kind::WheelDown: changeColour(console, session.state, -1); break;
    }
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
            (void)paint(console, session);
        }
    session.state = start;
}

PassResult editPass(Console& console, EditorSession& session)
{
    EditorState& state = session.state;
    clampEditorState(state, session.sprite(), session.maxColour());
    playOn(console, session);
    drawPassElements(console, session);

    // When no key waits, the poll shows the frame; on the next pass, which draws the same
    // elements, it sleeps until a key or a mouse event comes, so an idle editor is not
    // woken at all. While the set plays, the sleep ends when the next sprite is due.
    const InputEvent input =
        session.playing ? console.pollInputUntil(session.playing->nextFrameMs) : console.pollInput();
    if (const MouseEvent* mouse = std::get_if<MouseEvent>(&input)) {
        handleMouse(console, session, *mouse);
        return PassResult::Next;
    }
    const KeyString& key = std::get<KeyString>(input);
    if (const std::optional<EditorCommand> command = commandOfKey(key))
        return carryOut(console, session, *command);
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
