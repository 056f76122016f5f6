/*
 * Carries out one editor command at a time on the session and keeps the screen in step with it.
 * carryOut handles the colour and cursor keys first, then ends any stroke under way and deals with
 * the rest. A cell tool works in two halves: toolChanges works out a list of cell changes, and
 * useTool applies, draws and records it. A change to the set goes through changeSet, which applies
 * it, records it and makes the sprite concerned current. Undo and redo go through the session's
 * history, and showStep draws what they did.
 */
#include "editor/editor_commands.h"

#include "console/console.h"
#include "console/rounding.h"
#include "editor/editor_geometry.h"
#include "editor/editor_screen.h"
#include "editor/shapes.h"
#include "editor/sprite_names.h"
#include "editor/sprite_tools.h"

#include <string>
#include <utility>

namespace sprite {

void changeColour(Console& console, EditorState& state, float step)
{
    // The marker is erased while the state still holds the colour it stands over; after the change
    // its old place would be lost.
    eraseMarker(console, state);
    // Not limited here: the next pass's clamps bring the colour back onto its end.
    state.currentColour += step;
}

// Sets the colour outright where changeColour steps it, with the same order of erasing first.
void takeColour(Console& console, EditorState& state, float colour)
{
    eraseMarker(console, state);
    state.currentColour = colour;
}

// The cursor is held twice, as a cell and as a pixel offset, and both must move together: two
// cells right adds 2 to cursorCellX and 10 to cursorPixelX. Nothing is limited here, so the cursor
// may stand outside the sprite until the next pass clamps it.
void moveCursor(Console& console, EditorSession& session, float cellsRight, float cellsDown)
{
    EditorState& state = session.state;
    eraseCursor(console, session);
    state.cursorPixelX += kCellPitchPx * cellsRight;
    state.cursorCellX += cellsRight;
    state.cursorPixelY += kCellPitchPx * cellsDown;
    state.cursorCellY += cellsDown;
}

CellChange paint(Console& console, EditorSession& session)
{
    EditorState& s = session.state;
    // Read before setCell overwrites the cell, since undo needs the old colour.
    const int before = toInteger(session.sprite().cell(s.cursorCellX, s.cursorCellY));
    drawPaintedCell(console, session);
    session.sprite().setCell(s.cursorCellX, s.cursorCellY, s.currentColour);
    drawPreviewPixel(console, session);
    // Remembered as the start of a Shift+click line.
    session.lastPainted = Cell{toInteger(s.cursorCellX), toInteger(s.cursorCellY)};
    // The narrowing casts need a cursor inside the sprite and a colour from 0 to 255; a colour of
    // 260 would be kept as 4.
    return {static_cast<std::uint16_t>(toInteger(s.cursorCellX)), static_cast<std::uint16_t>(toInteger(s.cursorCellY)),
            static_cast<std::uint8_t>(before), static_cast<std::uint8_t>(toInteger(s.currentColour))};
}

void finishStroke(EditorSession& session)
{
    if (!session.stroke)
        return;
    // Only records, as the stroke's cells were painted while it went on. The step is filed under
    // the current sprite, so this must run before session.current changes, and before the reset
    // that destroys the list.
    session.history.record(session.stroke->changes, session.current);
    session.stroke.reset();
}

void stopPlaying(Console& console, EditorSession& session)
{
    if (!session.playing)
        return;
    session.playing.reset();
    drawPreview(console, session, session.sprite());
}

// Moves on by at most one sprite per call, however late. With a frame due at 1000 ms, a call at
// 1010 sets the next for 1125, while a call at 1400 sets it for 1401 instead of the 1125 already
// past.
void playOn(Console& console, EditorSession& session)
{
    if (!session.playing || console.nowMs() < session.playing->nextFrameMs)
        return;
    Playing& playing = *session.playing;
    // The remainder wraps from the last sprite to the first, and also brings the index back into
    // range if sprites were removed during the play: showing 4 in a set of 3 becomes 5 % 3 = 2.
    playing.showing = (playing.showing + 1) % session.set.size();
    drawPreview(console, session, session.set[playing.showing].sprite);
    // A wake-up that came late does not make the play hurry to catch up.
    playing.nextFrameMs = std::max(playing.nextFrameMs + kPlayFrameMs, console.nowMs() + 1);
}

namespace {

// Hands over positions alone, not colours, so the changes must already be in the sprite when this
// is called.
void redrawChanged(Console& console, const EditorSession& session, const std::vector<CellChange>& changes)
{
    for (const CellChange& c : changes)
        drawChangedCell(console, session, c.x, c.y);
}

} // namespace

void useTool(Console& console, EditorSession& session, const std::vector<CellChange>& changes)
{
    // Applied before drawing, because redrawChanged relies on the sprite's new colours. An empty
    // list passes through all three calls without effect, which is how a tool with nothing to do
    // ends.
    applyChanges(session.sprite(), changes);
    redrawChanged(console, session, changes);
    session.history.record(changes, session.current);
}

namespace {

using C = EditorCommand;

// Another sprite of the set becomes the current one; the cursor and the colour stay,
// and the next pass's clamps bring the cursor inside a smaller sprite.
void makeCurrent(Console& console, EditorSession& session, std::size_t index)
{
    // The mark belongs to the sprite it was set on; a resize leaves it where it still
    // lies inside.
    const Sprite& next = session.set[index].sprite;
    // Cells count from 1, so a mark in column 40 survives in a sprite 40 wide and goes when the
    // width drops to 39.
    if (index != session.current ||
        (session.mark && (session.mark->x > toInteger(next.width) || session.mark->y > toInteger(next.height))))
        session.mark.reset();
    if (index != session.current)
        session.lastPainted.reset();
    session.current = index;
    drawWholeSprite(console, session);
}

// Undo and redo show the step's sprite: its cells alone when it is the current one and
// the set kept its shape, the whole sprite otherwise.
void showStep(Console& console, EditorSession& session, const HistoryStep& step)
{
    // The history has already changed the set by now, so this only chooses how much to draw. A
    // step on another sprite also switches to that sprite, so the user sees what was undone.
    if (step.setChanged || step.sprite != session.current) {
        makeCurrent(console, session, step.sprite);
        return;
    }
    redrawChanged(console, session, step.cells);
}

// A change to the set, made and kept as one step of the history, then shown.
void changeSet(Console& console, EditorSession& session, SetChange change)
{
    // Applied before it is recorded, since the next line moves the change away. The returned
    // place, not the old session.current, says which sprite to show.
    const std::size_t current = applySetChange(session.set, change);
    session.history.record(std::move(change));
    makeCurrent(console, session, current);
}

// Takes the sprite by value, so a copy of the current sprite stays intact while the set it came
// from changes.
void putInAfterCurrent(Console& console, EditorSession& session, Sprite sprite)
{
    SetChange change;
    change.kind = SetChange::Kind::Insert;
    change.index = session.current + 1;
    change.sprite = NamedSprite{nextFreeName(session.spriteName(), session.set), std::move(sprite)};
    changeSet(console, session, std::move(change));
}

void removeCurrent(Console& console, EditorSession& session)
{
    // The last sprite stays, because the session needs a current one.
    if (session.set.size() < 2)
        return;
    SetChange change;
    change.kind = SetChange::Kind::Remove;
    change.index = session.current;
    // Copied out while it is still in the set, so that undo can put it back.
    change.sprite = session.set[session.current];
    changeSet(console, session, std::move(change));
}

void moveCurrent(Console& console, EditorSession& session, int places)
{
    // For places = -1 the cast gives the largest std::size_t, and unsigned addition wraps: from
    // place 2 the sum is 1, from place 0 it is that largest value, which the check below rejects.
    const std::size_t to = session.current + static_cast<std::size_t>(places);
    if (to >= session.set.size()) // past either end, which wraps round to a large number
        return;
    SetChange change;
    change.kind = SetChange::Kind::Move;
    change.index = session.current;
    change.to = to;
    changeSet(console, session, std::move(change));
}

// Renaming and resizing both come here. The step holds the whole sprite before and after, so
// either direction can be restored without recomputing cells.
void replaceCurrent(Console& console, EditorSession& session, NamedSprite after)
{
    SetChange change;
    change.kind = SetChange::Kind::Replace;
    change.index = session.current;
    change.sprite = session.set[session.current];
    change.after = std::move(after);
    changeSet(console, session, std::move(change));
}

void resizeCurrent(Console& console, EditorSession& session, float wider, float taller)
{
    const Sprite& sprite = session.sprite();
    const float width = sprite.width + wider, height = sprite.height + taller;
    // A size the mode does not allow is ignored and leaves no step in the history.
    if (!isSpriteSize(session.mode(), width, height))
        return;
    replaceCurrent(console, session, NamedSprite{session.spriteName(), resized(sprite, width, height)});
}

constexpr int kRenameMessageRow = kPromptRow + 1;
// Also the limit for a refusal's length, so that blanking the row wipes all of the message.
constexpr std::string_view kRowBlank = "                                       ";

void blankRow(Console& console, int row)
{
    console.setTextPosition(row, 1);
    console.printText(kRowBlank);
}

// F2: the name asked for at the question's row until one is taken or the line is
// empty; a refused name says why on the row below. Both rows are blank again after.
void rename(Console& console, EditorSession& session)
{
    // Declared outside the loop because the name decides, after it, whether anything is replaced.
    std::string name;
    for (;;) {
        blankRow(console, kPromptRow);
        console.setTextPosition(kPromptRow, 1);
        {
            // While the question waits, closing the window must neither end the program
            // nor type an Esc into the answer.
            const ScopedCloseAction closeIgnored(console, CloseAction::Ignore);
            name = console.lineInput("Name? ");
        }
        if (name.empty())
            break;
        const std::string refusal = nameRefusal(name, session.set, session.current);
        if (refusal.empty())
            break;
        blankRow(console, kRenameMessageRow);
        console.setTextPosition(kRenameMessageRow, 1);
        console.printText(refusal.substr(0, kRowBlank.size()));
    }
    blankRow(console, kPromptRow);
    blankRow(console, kRenameMessageRow);
    // An unchanged name ends here too, so that it costs no undo step and no redraw.
    if (name.empty() || name == session.spriteName())
        return;
    replaceCurrent(console, session, NamedSprite{name, session.sprite()});
}

void setMark(EditorSession& session)
{
    const Cell cursor{toInteger(session.state.cursorCellX), toInteger(session.state.cursorCellY)};
    // An unset mark equals no cell, so the first press sets it and a second on the same cell
    // clears it.
    if (session.mark == cursor)
        session.mark.reset();
    else
        session.mark = cursor;
}

void togglePlay(Console& console, EditorSession& session)
{
    if (session.playing) {
        stopPlaying(console, session);
        return;
    }
    // Starts from the current sprite, so the first change in the preview comes after one full
    // frame time.
    session.playing = Playing{session.current, console.nowMs() + kPlayFrameMs};
}

// The shapes, a copy and a cut need the mark; without one they do nothing.
std::vector<CellChange> markedToolChanges(EditorSession& session, EditorCommand command)
{
    if (!session.mark)
        return {};
    const Sprite& sprite = session.sprite();
    const EditorState& s = session.state;
    const Cell mark = *session.mark;
    const Cell cursor{toInteger(s.cursorCellX), toInteger(s.cursorCellY)};
    const int colour = toInteger(s.currentColour);
    // Rectangles and ellipses take the same arguments, so the cell function is passed in; a line
    // has no fill and is called directly.
    const auto shape = [&](auto cellsOf, ShapeFill fill) {
        return drawCells(sprite, cellsOf(mark.x, mark.y, cursor.x, cursor.y, fill), colour);
    };
    switch (command) {
    case C::Line: return drawCells(sprite, lineCells(mark.x, mark.y, cursor.x, cursor.y), colour);
    case C::Rectangle: return shape(rectangleCells, ShapeFill::Outline);
    case C::FilledRectangle: return shape(rectangleCells, ShapeFill::Filled);
    case C::Ellipse: return shape(ellipseCells, ShapeFill::Outline);
    case C::FilledEllipse: return shape(ellipseCells, ShapeFill::Filled);
    // Fills the clip but returns no changes, so a copy leaves no undo step.
    case C::Copy: session.clip = copyBox(sprite, mark.x, mark.y, cursor.x, cursor.y); return {};
    case C::Cut: {
        Cut cut = cutBox(sprite, mark.x, mark.y, cursor.x, cursor.y);
        session.clip = std::move(cut.clip);
        // The move is needed because a member of a local object would otherwise be copied on
        // return.
        return std::move(cut.changes);
    }
    default: return {};
    }
}

// Leaves the sprite as it is and returns what should change; only the clip may be written, by a
// copy or a cut.
std::vector<CellChange> toolChanges(EditorSession& session, EditorCommand command)
{
    const Sprite& sprite = session.sprite();
    const EditorState& s = session.state;
    const int cursorX = toInteger(s.cursorCellX), cursorY = toInteger(s.cursorCellY);
    switch (command) {
    case C::Line:
    case C::Rectangle:
    case C::FilledRectangle:
    case C::Ellipse:
    case C::FilledEllipse:
    case C::Copy:
    case C::Cut: return markedToolChanges(session, command);
    case C::Paste: return session.clip ? pasteClip(sprite, *session.clip, cursorX, cursorY) : std::vector<CellChange>{};
    case C::SwapColour:
        return swapColour(sprite, toInteger(sprite.cell(s.cursorCellX, s.cursorCellY)), toInteger(s.currentColour));
    case C::Fill:
        return floodFill(sprite, toInteger(s.cursorCellX), toInteger(s.cursorCellY), toInteger(s.currentColour));
    case C::MirrorLeftRight: return mirrorLeftRight(sprite);
    case C::MirrorTopBottom: return mirrorTopBottom(sprite);
    // Rows count downwards, so up is -1.
    case C::ShiftUp: return shiftWrapping(sprite, 0, -1);
    case C::ShiftDown: return shiftWrapping(sprite, 0, 1);
    case C::ShiftLeft: return shiftWrapping(sprite, -1, 0);
    case C::ShiftRight: return shiftWrapping(sprite, 1, 0);
    default: return {};
    }
}

} // namespace

PassResult carryOut(Console& console, EditorSession& session, EditorCommand command)
{
    EditorState& state = session.state;
    // Whatever changes the set ends the stroke under way first; the colour and cursor
    // keys leave it going, as they always did.
    switch (command) {
    case C::ColourUp: changeColour(console, state, 1); return PassResult::Next;
    case C::ColourDown: changeColour(console, state, -1); return PassResult::Next;
    case C::ColourUpTen: changeColour(console, state, 10); return PassResult::Next;
    case C::ColourDownTen: changeColour(console, state, -10); return PassResult::Next;
    case C::CursorUp: moveCursor(console, session, 0, -1); return PassResult::Next;
    case C::CursorDown: moveCursor(console, session, 0, 1); return PassResult::Next;
    case C::CursorLeft: moveCursor(console, session, -1, 0); return PassResult::Next;
    case C::CursorRight: moveCursor(console, session, 1, 0); return PassResult::Next;
    default: break;
    }
    // Must come before the second switch: an undo pressed during a stroke then takes back that
    // stroke and not the step before it.
    finishStroke(session);
    switch (command) {
    case C::Paint: {
        const CellChange change = paint(console, session);
        // Painting a cell in the colour it already has still draws it but keeps no step, so undo
        // never seems to do nothing.
        if (change.before != change.after)
            session.history.record({change}, session.current);
        break;
    }
    case C::SaveQuestion:
    case C::QuickSave:
        // The dialogs read keys alone and would never see a button come up, and a save
        // question stops the play.
        stopPlaying(console, session);
        return command == C::SaveQuestion ? PassResult::SaveQuestion : PassResult::QuickSave;
    case C::Undo:
        if (const auto step = session.history.undo(session.set))
            showStep(console, session, *step);
        break;
    case C::Redo:
        if (const auto step = session.history.redo(session.set))
            showStep(console, session, *step);
        break;
    case C::NextSprite:
        // Stops at the last sprite, unlike the play, which wraps.
        if (session.current + 1 < session.set.size())
            makeCurrent(console, session, session.current + 1);
        break;
    case C::PreviousSprite:
        // Tested before subtracting, as the index is unsigned and 0 - 1 would wrap.
        if (session.current > 0)
            makeCurrent(console, session, session.current - 1);
        break;
    case C::MoveSpriteLater: moveCurrent(console, session, 1); break;
    case C::MoveSpriteEarlier: moveCurrent(console, session, -1); break;
    case C::NewSprite:
        putInAfterCurrent(console, session, Sprite::create(session.sprite().width, session.sprite().height));
        break;
    case C::CopySprite: putInAfterCurrent(console, session, session.sprite()); break;
    case C::RemoveSprite: removeCurrent(console, session); break;
    case C::RenameSprite: rename(console, session); break;
    case C::Wider: resizeCurrent(console, session, 1, 0); break;
    case C::Narrower: resizeCurrent(console, session, -1, 0); break;
    case C::Taller: resizeCurrent(console, session, 0, 1); break;
    case C::Shorter: resizeCurrent(console, session, 0, -1); break;
    case C::Play: togglePlay(console, session); break;
    case C::Mark: setMark(session); break;
    case C::ZoomIn: zoom(console, session, 1); break;
    case C::ZoomOut: zoom(console, session, -1); break;
    // Takes the cell tools. A command that neither this switch nor toolChanges names ends here
    // with an empty list and does nothing.
    default: useTool(console, session, toolChanges(session, command)); break;
    }
    return PassResult::Next;
}

} // namespace sprite
