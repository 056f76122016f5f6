/*
 * Drives the editor with mouse events and keys, one edit pass per input, and checks the cells, the
 * cursor, the colour and the undo history they leave. Several tests run a second editor along
 * another route to the same state and compare the two, screens included, so that a wrong redraw is
 * caught as well as a wrong cell. Cells written through setCell and colours written into the state
 * bypass the history, which is why they can prepare a test without adding an undo step.
 */
#include "editor_fixture.h"

#include "console/rounding.h"
#include "editor/editor_screen.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace sprite::test {
namespace {

using Kind = MouseEvent::Kind;
using Button = MouseEvent::Button;
using keys::kDown;
using keys::kRight;

int cx(int cell) { return EditorFixture::cellCentreX(cell); }
int cy(int cell) { return EditorFixture::cellCentreY(cell); }

void expectSameEditor(const EditorFixture& got, const EditorFixture& want)
{
    EXPECT_EQ(cellRows(got.session.sprite()), cellRows(want.session.sprite()));
    EXPECT_EQ(got.state().currentColour, want.state().currentColour);
    EXPECT_EQ(got.state().cursorCellX, want.state().cursorCellX);
    EXPECT_EQ(got.state().cursorCellY, want.state().cursorCellY);
    EXPECT_EQ(got.state().cursorPixelX, want.state().cursorPixelX);
    // The comparison sits inside EXPECT_TRUE so that a failure prints the short message and not
    // the pixel values.
    EXPECT_TRUE(got.console.frame().pixels == want.console.frame().pixels) << "the screens differ";
}

TEST(MouseEditingTest, PixelsMapToTheCellsWhoseLeftAndTopLinesAndInsideTheyAre)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 4, 3);
    struct Case {
        int x, y;
        CellPosition want;
    };
    // Cell c covers the pixels 16 + 5c to 20 + 5c, so x 25 is still cell 1 and x 26 is cell 2. The
    // closing line, x 41 or y 36 here, counts to the last cell. Left of the grid the division
    // rounds down, not towards zero: (5 - 16) / 5 = -2.2 gives -3.
    const Case cases[] = {
        {21, 21, {1, 1, true}},  {25, 25, {1, 1, true}},   {26, 21, {2, 1, true}},  {40, 35, {4, 3, true}},
        {41, 36, {4, 3, true}},  {20, 21, {0, 1, false}},  {42, 30, {5, 2, false}}, {30, 37, {2, 4, false}},
        {5, 5, {-3, -3, false}}, {14, 30, {-1, 2, false}},
    };
    for (const Case& c : cases) {
        const CellPosition got = cellAt(f.session, c.x, c.y);
        EXPECT_EQ(got.x, c.want.x) << c.x << ", " << c.y;
        EXPECT_EQ(got.y, c.want.y) << c.x << ", " << c.y;
        EXPECT_EQ(got.onGrid, c.want.onGrid) << c.x << ", " << c.y;
    }
}

TEST(MouseEditingTest, ALeftClickDrawsWhatTheArrowsAndSpaceWouldDraw)
{
    for (const ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        EditorFixture byMouse, byKeys;
        for (EditorFixture* f : {&byMouse, &byKeys}) {
            f->start(mode, 5, 4);
            // Both editors start alike with cell (1, 2) painted in colour 3 and the cursor on (2,
            // 2), away from the cell to be clicked, so the click has to move the cursor as well.
            f->passes({"]", "]", "]", kDown, " ", kRight});
        }
        // A pixel on the cell's top-left grid line, far from its middle.
        byMouse.mousePass(Kind::Press, Button::Left, 16 + 5 * 4, 16 + 5 * 3);
        // x 36 and y 31 are the first pixels of cell (4, 3).
        byMouse.mousePass(Kind::Release, Button::Left, 16 + 5 * 4, 16 + 5 * 3);
        // The empty key gives this editor a pass after its paint, as the release gives the other
        // one a pass after the press.
        byKeys.passes({kRight, kRight, kDown, " ", ""});
        expectSameEditor(byMouse, byKeys);
        byMouse.idlePass();
        byKeys.idlePass();
        expectSameEditor(byMouse, byKeys);
    }
}

TEST(MouseEditingTest, AFastDragPaintsEveryCellOnTheLineAsOneUndoStep)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 12, 6);
    f.session.state.currentColour = 9;
    f.mousePass(Kind::Press, Button::Left, cx(2), cy(1));
    // One jump of seven cells across and four down, then off the grid and back on.
    f.mousePass(Kind::Move, Button::None, cx(9), cy(5));
    // Rows go on being counted off the grid: y 300 is row 56. Cells beyond row 6 are dropped, and
    // (9, 6) is painted on the way out.
    f.mousePass(Kind::Move, Button::None, cx(9), 300);
    // The line back runs from (9, 56) to (11, 6), two columns over fifty rows, so it is already in
    // column 11 when it enters the grid and (10, 6) stays empty.
    f.mousePass(Kind::Move, Button::None, cx(11), cy(6));
    f.mousePass(Kind::Release, Button::Left, cx(11), cy(6));
    // One cell per column on the way down; straight down off the grid from (9, 5); back on
    // at (11, 6) from far below, where only the last cell lies on the grid.
    const CellRows want = {
        {0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 9, 0},
    };
    EXPECT_EQ(cellRows(f.session.sprite()), want);
    EXPECT_EQ(f.state().cursorCellX, 11);
    EXPECT_EQ(f.state().cursorCellY, 6);

    f.pass(keys::kUndo);
    EXPECT_EQ(cellRows(f.session.sprite()), cellRows(Sprite::create(12, 6)));
    // The press, the moves and the release make a single step, so one undo empties both the sprite
    // and the history.
    EXPECT_FALSE(f.session.history.canUndo());
    f.pass(keys::kRedoShifted);
    EXPECT_EQ(cellRows(f.session.sprite()), want);
}

TEST(MouseEditingTest, PickingColoursFromACellThePaletteAndTheWheel)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 4, 4);
    // Written straight into the sprite, the cell leaves the history empty, and the last check can
    // show that no pick added a step.
    f.session.sprite().setCell(3, 2, 40);
    f.session.state.currentColour = 7;
    f.idlePass();

    struct Case {
        std::string what;
        MouseEvent event;
        float colour;
    };
    // The order matters: the cases share one editor, and each starts from the colour the one
    // before it left. The wheel goes from 40 to 41 and back wherever the pointer is, and the three
    // clicks after the one that picks 200 must leave 200 alone.
    const Case cases[] = {
        {"right button on a cell", {Kind::Press, Button::Right, cx(3), cy(2)}, 40},
        {"wheel up", {Kind::WheelUp, Button::None, 0, 0}, 41},
        {"wheel down", {Kind::WheelDown, Button::None, 300, 190}, 40},
        {"left button on the strip", {Kind::Press, Button::Left, 20 + 200, 163}, 200},
        {"left button above the strip", {Kind::Press, Button::Left, 20 + 100, 159}, 200},
        {"right button on the strip", {Kind::Press, Button::Right, 20 + 100, 163}, 200},
        {"left button past the strip's last line", {Kind::Press, Button::Left, 20 + 255, 163}, 200},
        {"right button on an empty cell", {Kind::Press, Button::Right, cx(1), cy(4)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept to find the old marker, which stands above the strip at x 20 + colour.
        const int before = toInteger(f.state().currentColour);
        f.mousePass(c.event.kind, c.event.button, c.event.xPx, c.event.yPx);
        // The right button takes the colour when it comes up on the cell where it went
        // down: a drag to another cell would set the mark instead.
        if (c.event.button == Button::Right)
            f.mousePass(Kind::Release, Button::Right, c.event.xPx, c.event.yPx);
        EXPECT_EQ(f.state().currentColour, c.colour);
        // When the colour is unchanged the marker rightly stays where it is, so there is nothing
        // to find erased.
        if (c.colour != static_cast<float>(before)) {
            EXPECT_EQ(f.pixel(20 + before, 158), 0) << "the old marker is erased";
        }
        f.idlePass();
        EXPECT_EQ(f.pixel(20 + toInteger(c.colour), 158), 15);
    }
    EXPECT_EQ(f.session.sprite().cell(3, 2), 40) << "picking paints nothing";
    EXPECT_FALSE(f.session.history.canUndo());
}

TEST(MouseEditingTest, AClickTypedAheadOfKeysIsCarriedOutInItsPlace)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 5, 3);
    // The click lies between two colour keys, so its cell must get colour 1 and the cell painted
    // by Space colour 2. The arrow then starts from the clicked cell (4, 2), which puts the second
    // paint on (5, 2).
    f.device.inputAhead({KeyString("]"), MouseEvent{Kind::Press, Button::Left, cx(4), cy(2)},
                         MouseEvent{Kind::Release, Button::Left, cx(4), cy(2)}, KeyString("]"), kRight,
                         KeyString(" ")});
    // Each pass takes one input from the queue, so six passes use up all six.
    for (int pass = 0; pass < 6; ++pass)
        editPass(f.console, f.session);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 0, 0, 0}, {0, 0, 0, 1, 2}, {0, 0, 0, 0, 0}}));
    EXPECT_EQ(f.console.waitingKeys(), 0u);
}

TEST(MouseEditingTest, UndoAndRedoKeepTheCursorAndColourAndRedrawTheCellsAsLeft)
{
    EditorFixture f, painted;
    f.start(ScreenMode::Screen13, 6, 4);
    painted.start(ScreenMode::Screen13, 6, 4);
    // A cell painted by keys, then filled round with a tool, the fill undone.
    f.session.state.currentColour = 12;
    f.passes({kRight, kDown, " ", kRight});
    f.session.state.currentColour = 5;
    f.pass(keys::kFill);
    // The cursor and colour change between the fill and its undo; an undo that restored them too
    // would put back (3, 2) and 5 in place of (3, 3) and 6.
    f.passes({kDown, "]", keys::kUndo, ""});
    EXPECT_EQ(f.state().cursorCellX, 3);
    EXPECT_EQ(f.state().cursorCellY, 3);
    EXPECT_EQ(f.state().currentColour, 6);

    // The same screen as a run that painted only cell (2, 2) and went to the same place.
    painted.session.state.currentColour = 12;
    painted.passes({kRight, kDown, " ", kRight, kDown});
    painted.session.state.currentColour = 6;
    // The colour was set in the state without a key, so passes are needed before the screen shows
    // it.
    painted.passes({"", ""});
    expectSameEditor(f, painted);
    EXPECT_TRUE(f.console.frame().pixels == painted.console.frame().pixels);
}

TEST(MouseEditingTest, TheAddedKeysActInTheEditorOnlyAndPlainKeysKeepTheirCommands)
{
    // Alt+H's string, NUL and "#", is no plain key's: the table's last row once blanked
    // the prompt row for it, and the arrows and colour keys still do what they did.
    EditorFixture f;
    f.start(ScreenMode::Screen13, 3, 2);
    f.session.sprite().setCell(1, 1, 4);
    f.pass(keys::kMirrorLeftRight);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 4}, {0, 0, 0}}));
    f.pass(keys::kShiftDown);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 0}, {0, 0, 4}}));
    f.pass(keys::kMirrorTopBottom);
    // The 4 stands in the last column, (3, 1), and shifting right brings it round to (1, 1): cells
    // leaving one edge come in at the other.
    f.pass(keys::kShiftRight);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{4, 0, 0}, {0, 0, 0}}));
    // Each shift is undone at once, so the history still holds just the two mirrors and two shifts
    // made before, which the four undos below take back.
    for (const KeyString& key : {keys::kShiftLeft, keys::kShiftUp}) {
        f.pass(key);
        f.pass(keys::kUndo);
    }
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{4, 0, 0}, {0, 0, 0}}));
    for (const KeyString& key : {keys::kUndo, keys::kUndo, keys::kUndo, keys::kUndo})
        f.pass(key);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{4, 0, 0}, {0, 0, 0}})) << "the first cells are not undone";
    EXPECT_FALSE(f.session.history.canUndo());
}

TEST(MouseEditingTest, UnsavedChangesAreJudgedAgainstTheLastSaveNotTheHistory)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 3, 3);
    f.session.state.currentColour = 4;
    f.passes({" ", kRight, " "});
    f.session.markWritten();
    EXPECT_FALSE(f.session.unsavedChanges());
    f.pass(keys::kUndo);
    EXPECT_TRUE(f.session.unsavedChanges()) << "undone past the save";
    f.pass(keys::kRedo);
    EXPECT_FALSE(f.session.unsavedChanges()) << "back to the saved cells";
    // The cursor's cell has colour 4 and the fill uses 5, so cells really change. After the undo
    // the colour is still 5, yet the sprite counts as saved, since only its cells are compared.
    f.passes({"]", keys::kFill});
    EXPECT_TRUE(f.session.unsavedChanges());
    f.pass(keys::kUndo);
    EXPECT_FALSE(f.session.unsavedChanges());
}

} // namespace
} // namespace sprite::test
