#include "editor/editor_loop.h"

#include "console/console.h"
#include "console/rounding.h"
#include "editor/editor_commands.h"
#include "editor/editor_geometry.h"
#include "editor/editor_screen.h"
#include "editor/sprite_tools.h"

#include "editor/shapes.h"
#include <algorithm>

namespace sprite {

namespace {

// The cursor moved to a cell and the cell painted, drawn as the arrow keys and the space
// bar would draw it.
void paintAt(Console& console, EditorSession& session, int x, int y)
{
    EditorState& s = session.state;
    moveCursor(console, session, static_cast<float>(x) - s.cursorCellX, static_cast<float>(y) - s.cursorCellY);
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

bool viewShowsAll(const EditorSession& session)
{
    const GridView& v = session.view.grid;
    return v.columns == toInteger(session.sprite().width) && v.rows == toInteger(session.sprite().height);
}

// The grid cell nearest to a cell position: where a drag that left the grid last was on
// it, as far as a straight move off the grid goes.
Cell onGrid(const EditorSession& session, const CellPosition& cell)
{
    return {std::clamp(cell.x, 1, toInteger(session.sprite().width)),
            std::clamp(cell.y, 1, toInteger(session.sprite().height))};
}

void moveCursorTo(Console& console, EditorSession& session, Cell cell)
{
    moveCursor(console, session, static_cast<float>(cell.x) - session.state.cursorCellX,
               static_cast<float>(cell.y) - session.state.cursorCellY);
}

// Shift+click: a line from the last cell painted, or the cursor's cell before any, to the
// cell clicked, where the cursor goes.
void lineTo(Console& console, EditorSession& session, Cell cell)
{
    const EditorState& s = session.state;
    const Cell from = session.lastPainted.value_or(Cell{toInteger(s.cursorCellX), toInteger(s.cursorCellY)});
    const std::vector<CellChange> changes =
        drawCells(session.sprite(), lineCells(from.x, from.y, cell.x, cell.y), toInteger(s.currentColour));
    moveCursorTo(console, session, cell);
    useTool(console, session, changes);
    session.lastPainted = cell;
}

void pressLeft(Console& console, EditorSession& session, const MouseEvent& mouse, const CellPosition& cell)
{
    finishStroke(session);
    if (!cell.onGrid) {
        if (const int colour = paletteColourAt(session, mouse.xPx, mouse.yPx); colour >= 0)
            takeColour(console, session.state, static_cast<float>(colour));
        return;
    }
    if (mouse.ctrl) {
        session.shapeDrag = ShapeDrag{{cell.x, cell.y}, {cell.x, cell.y}, mouse.shift};
    } else if (mouse.shift) {
        lineTo(console, session, {cell.x, cell.y});
    } else {
        session.stroke = Stroke{cell.x, cell.y, {}};
        paintAt(console, session, cell.x, cell.y);
    }
}

// The rectangle of a drag with Ctrl, drawn when the button comes up; the cursor stays.
void finishShapeDrag(Console& console, EditorSession& session)
{
    const ShapeDrag drag = *session.shapeDrag;
    session.shapeDrag.reset();
    const std::vector<Cell> cells = rectangleCells(drag.from.x, drag.from.y, drag.to.x, drag.to.y,
                                                   drag.filled ? ShapeFill::Filled : ShapeFill::Outline);
    useTool(console, session, drawCells(session.sprite(), cells, toInteger(session.state.currentColour)));
}

// A right click takes the colour of its cell; a right drag sets the mark where the button
// went down and takes the cursor where it came up, leaving the colour.
void releaseRight(Console& console, EditorSession& session, const CellPosition& cell)
{
    const Cell from = *session.rightDragFrom;
    session.rightDragFrom.reset();
    const Cell to = onGrid(session, cell);
    if (to == from) {
        takeColour(console, session.state,
                   session.sprite().cell(static_cast<float>(from.x), static_cast<float>(from.y)));
        return;
    }
    session.mark = from;
    moveCursorTo(console, session, to);
}

void handleMouse(Console& console, EditorSession& session, const MouseEvent& mouse)
{
    using Kind = MouseEvent::Kind;
    using Button = MouseEvent::Button;
    const CellPosition cell = cellAt(session, mouse.xPx, mouse.yPx);
    switch (mouse.kind) {
    case Kind::Press:
        if (mouse.button == Button::Left) {
            pressLeft(console, session, mouse, cell);
        } else if (mouse.button == Button::Right && cell.onGrid) {
            session.rightDragFrom = Cell{cell.x, cell.y};
        } else if (mouse.button == Button::Middle && cell.onGrid) {
            // The cell is not painted first, as a left click would.
            finishStroke(session);
            useTool(console, session,
                    floodFill(session.sprite(), cell.x, cell.y, toInteger(session.state.currentColour)));
        }
        break;
    case Kind::Move:
        if (session.stroke && !viewShowsAll(session)) {
            // Through a view a drag paints what the view shows: a pointer outside it
            // counts as at its edge.
            const GridView& v = session.view.grid;
            const CellPosition atEdge{std::clamp(cell.x, v.firstX, v.lastX()), std::clamp(cell.y, v.firstY, v.lastY()),
                                      true};
            if (atEdge.x != session.stroke->lastCellX || atEdge.y != session.stroke->lastCellY)
                dragTo(console, session, atEdge.x, atEdge.y);
            break;
        }
        if (session.shapeDrag && cell.onGrid)
            session.shapeDrag->to = {cell.x, cell.y};
        if (session.stroke && (cell.x != session.stroke->lastCellX || cell.y != session.stroke->lastCellY))
            dragTo(console, session, cell.x, cell.y);
        break;
    case Kind::Release:
        if (mouse.button == Button::Left && session.shapeDrag) {
            if (cell.onGrid)
                session.shapeDrag->to = {cell.x, cell.y};
            finishShapeDrag(console, session);
        } else if (mouse.button == Button::Left) {
            finishStroke(session);
        } else if (mouse.button == Button::Right && session.rightDragFrom) {
            releaseRight(console, session, cell);
        }
        break;
    case Kind::WheelUp:
        if (mouse.ctrl)
            zoom(console, session, 1);
        else
            changeColour(console, session.state, 1);
        break;
    case Kind::WheelDown:
        if (mouse.ctrl)
            zoom(console, session, -1);
        else
            changeColour(console, session.state, -1);
        break;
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
    session.lastPainted.reset();
}

PassResult editPass(Console& console, EditorSession& session)
{
    EditorState& state = session.state;
    clampEditorState(state, session.sprite(), session.maxColour());
    followCursor(console, session);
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
