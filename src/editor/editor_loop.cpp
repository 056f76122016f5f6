#include "editor/editor_loop.h"

#include "console/console.h"
#include "console/rounding.h"
#include "editor/editor_geometry.h"
#include "editor/editor_screen.h"
#include "editor/sprite_tools.h"

#include <cstdlib>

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

// Paints the cell under the cursor as the space bar does; returns what changed.
CellChange paint(Console& console, EditorSession& session)
{
    EditorState& s = session.state;
    const int before = toInteger(session.sprite.cell(s.cursorCellX, s.cursorCellY));
    drawPaintedCell(console, s);
    session.sprite.setCell(s.cursorCellX, s.cursorCellY, s.currentColour);
    drawPreviewPixel(console, session);
    return {static_cast<std::uint8_t>(toInteger(s.cursorCellX)), static_cast<std::uint8_t>(toInteger(s.cursorCellY)),
            static_cast<std::uint8_t>(before), static_cast<std::uint8_t>(toInteger(s.currentColour))};
}

void record(EditorSession& session, const CellChange& change)
{
    if (change.before != change.after)
        session.history.record({change});
}

// A stroke under way becomes one undo step before anything else changes the cells, so
// that every step is whole.
void finishStroke(EditorSession& session)
{
    if (!session.stroke)
        return;
    session.history.record(session.stroke->changes);
    session.stroke.reset();
}

void redrawChanged(Console& console, const EditorSession& session, const std::vector<CellChange>& changes)
{
    for (const CellChange& c : changes)
        drawChangedCell(console, session, c.x, c.y);
}

void useTool(Console& console, EditorSession& session, const std::vector<CellChange>& changes)
{
    applyChanges(session.sprite, changes);
    redrawChanged(console, session, changes);
    session.history.record(changes);
}

void undo(Console& console, EditorSession& session)
{
    redrawChanged(console, session, session.history.undo(session.sprite));
}
void redo(Console& console, EditorSession& session)
{
    redrawChanged(console, session, session.history.redo(session.sprite));
}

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
    int cx = stroke.lastCellX;
    int cy = stroke.lastCellY;
    const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
    const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
    int error = dx + dy;
    const int w = toInteger(session.sprite.width), h = toInteger(session.sprite.height);
    while (cx != x || cy != y) {
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cx += sx;
        }
        if (twice <= dx) {
            error += dx;
            cy += sy;
        }
        if (cx >= 1 && cx <= w && cy >= 1 && cy <= h)
            paintAt(console, session, cx, cy);
    }
    stroke.lastCellX = x;
    stroke.lastCellY = y;
}

void takeColour(Console& console, EditorState& state, float colour)
{
    eraseMarker(console, state);
    state.currentColour = colour;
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
                       session.sprite.cell(static_cast<float>(cell.x), static_cast<float>(cell.y)));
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

// The keys beside the key table: undo, redo and the tools. Each is a string that no key
// gives without Ctrl or Alt, which the table leaves to its last row; false for any other.
bool addedCommand(Console& console, EditorSession& session, const KeyString& key)
{
    const Sprite& sprite = session.sprite;
    const EditorState& s = session.state;
    std::vector<CellChange> changes;
    if (key == keys::kUndo || key == keys::kRedo || key == keys::kRedoShifted) {
        finishStroke(session);
        if (key == keys::kUndo)
            undo(console, session);
        else
            redo(console, session);
        return true;
    }
    if (key == keys::kFill)
        changes = floodFill(sprite, toInteger(s.cursorCellX), toInteger(s.cursorCellY), toInteger(s.currentColour));
    else if (key == keys::kMirrorLeftRight)
        changes = mirrorLeftRight(sprite);
    else if (key == keys::kMirrorTopBottom)
        changes = mirrorTopBottom(sprite);
    else if (key == keys::kShiftUp)
        changes = shiftWrapping(sprite, 0, -1);
    else if (key == keys::kShiftDown)
        changes = shiftWrapping(sprite, 0, 1);
    else if (key == keys::kShiftLeft)
        changes = shiftWrapping(sprite, -1, 0);
    else if (key == keys::kShiftRight)
        changes = shiftWrapping(sprite, 1, 0);
    else
        return false;
    finishStroke(session);
    useTool(console, session, changes);
    return true;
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
    clampEditorState(state, session.sprite, session.maxColour());
    drawPassElements(console, session);

    // When no key waits, the poll shows the frame; on the next pass, which draws the same
    // elements, it sleeps until a key or a mouse event comes, so an idle editor is not
    // woken at all.
    const InputEvent input = console.pollInput();
    if (const MouseEvent* mouse = std::get_if<MouseEvent>(&input)) {
        handleMouse(console, session, *mouse);
        return PassResult::Next;
    }
    const KeyString& key = std::get<KeyString>(input);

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
    else if (key == " ") {
        finishStroke(session);
        record(session, paint(console, session));
    } else if (key == kEsc || key == "s") {
        // The dialogs read keys alone and would never see the button come up.
        finishStroke(session);
        return key == kEsc ? PassResult::SaveQuestion : PassResult::QuickSave;
    } else if (!addedCommand(console, session, key))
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
