/*
 * Works the shape, clipboard, swap and fill tools through keys and mouse events and checks the
 * resulting cells, mark, cursor and undo steps. Keys act on the box between the mark and the
 * cursor, so those tests first set the mark and then walk the cursor to the opposite corner. Mouse
 * tests build each event with its modifiers and send it through a pass of its own. An undo after
 * an action often serves as a second check, showing whether the action was recorded as one step,
 * or not at all. The last test compares whole screens with stored pictures.
 */
#include "editor_fixture.h"

#include "flow/pictures.h"
#include "support/png_image.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The shapes, copy and paste and the colour swap, worked by the keys with the mark and by
// the mouse, one edit pass at a time.

namespace sprite::test {
namespace {

using Kind = MouseEvent::Kind;
using Button = MouseEvent::Button;

int cx(int cellX) { return EditorFixture::cellCentreX(cellX); }
int cy(int cellY) { return EditorFixture::cellCentreY(cellY); }

// Aims at the middle of a cell, so the grid lines, which belong to one of two neighbours, play no
// part. A Move is passed with Button::None, as the button held is known from the press before it.
MouseEvent event(Kind kind, Button button, int cellX, int cellY, bool shift = false, bool ctrl = false)
{
    MouseEvent e{kind, button, cx(cellX), cy(cellY)};
    e.shift = shift;
    e.ctrl = ctrl;
    return e;
}

// One event, one pass: the editor has dealt with the event when this returns, and the caller can
// check the cells at once.
void send(EditorFixture& f, const MouseEvent& e)
{
    f.device.inputAhead({e});
    editPass(f.console, f.session);
}

TEST(ShapeToolsTest, WithoutAMarkTheToolsOfTheMarkDoNothing)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 5, 4);
    f.passes({"]", " ", keys::kRight, keys::kDown});
    const CellRows before = cellRows(f.session.sprite());
    for (const KeyString& key : {keys::kLine, keys::kRectangle, keys::kFilledRectangle, keys::kEllipse,
                                 keys::kFilledEllipse, keys::kCopy, keys::kCut, keys::kPaste})
        f.pass(key);
    EXPECT_EQ(cellRows(f.session.sprite()), before);
    EXPECT_FALSE(f.session.clip) << "nothing copied";
    // Only the paint can be undone here; had one of the eight keys recorded a step, this undo
    // would take that back and leave the 1 in place.
    f.pass(keys::kUndo);
    EXPECT_EQ(cellRows(f.session.sprite()),
              (CellRows{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}))
        << "the paint was the last step";
}

TEST(ShapeToolsTest, EachShapeIsOneStepInThePaintColourAndTheCursorAndMarkStay)
{
    struct Case {
        KeyString key;
        CellRows cells;
    };
    // All five are drawn in the box from (1, 1) to (4, 3). The line passes row 1.67 at column 2
    // and 2.33 at column 3, so both cells land in row 2; the ellipses leave out the four corners.
    const Case cases[] = {
        {keys::kLine, {{2, 0, 0, 0}, {0, 2, 2, 0}, {0, 0, 0, 2}}},
        {keys::kRectangle, {{2, 2, 2, 2}, {2, 0, 0, 2}, {2, 2, 2, 2}}},
        {keys::kFilledRectangle, {{2, 2, 2, 2}, {2, 2, 2, 2}, {2, 2, 2, 2}}},
        {keys::kEllipse, {{0, 2, 2, 0}, {2, 0, 0, 2}, {0, 2, 2, 0}}},
        {keys::kFilledEllipse, {{0, 2, 2, 0}, {2, 2, 2, 2}, {0, 2, 2, 0}}},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        f.start(ScreenMode::Screen13, 4, 3);
        f.passes({"]", "]", keys::kMark, keys::kRight, keys::kRight, keys::kRight, keys::kDown, keys::kDown, c.key});
        EXPECT_EQ(cellRows(f.session.sprite()), c.cells);
        EXPECT_EQ(f.state().cursorCellX, 4.0f);
        EXPECT_EQ(f.state().cursorCellY, 3.0f);
        EXPECT_EQ(f.session.mark, (Cell{1, 1}));
        f.pass(keys::kUndo);
        EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
        // One undo has emptied the history, so the shape was a single step and setting the mark
        // was none.
        EXPECT_FALSE(f.session.history.canUndo());
    }
}

TEST(ShapeToolsTest, CopyCutAndPasteIntoAnotherSpriteOfTheSet)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 3, 2);
    // 1 2 .
    // . 3 .
    f.passes({"]", " ", keys::kRight, "]", " ", keys::kDown, "]", " ", keys::kUp, keys::kLeft, keys::kMark, keys::kDown,
              keys::kRight, keys::kCut});
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 0}, {0, 0, 0}}));
    // The undo brings the cells back but leaves the clip as cut, which the paste below relies on.
    f.pass(keys::kUndo);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{1, 2, 0}, {0, 3, 0}}));
    // Into a new, wider sprite, at the last cell: what passes the edges is cut off.
    f.passes({keys::kNewSprite, keys::kWider, keys::kRight, keys::kRight, keys::kRight, keys::kPaste});
    // The clip's top left cell goes to the cursor at (4, 2), so its 1 is the only one of the four
    // that fits.
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 0, 0}, {0, 0, 0, 1}}));
    EXPECT_EQ(f.session.current, 1u);
    // A paste of equal cells is no step.
    f.pass(keys::kPaste);
    // If the second paste had been recorded, this undo would remove that step and the 1 would
    // still be there.
    f.pass(keys::kUndo);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 0, 0}, {0, 0, 0, 0}}));
}

TEST(ShapeToolsTest, AltCSwapsEveryCellOfTheCursorCellsColour)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 4, 2);
    // Leaves colour 1 in two cells that do not touch, a 2 elsewhere, and the cursor back on the
    // first 1 with colour 1 chosen. The gap tells a swap from a fill, which would stop at the
    // first cell.
    f.passes({"]", " ", keys::kRight, keys::kRight, " ", keys::kDown, keys::kRight, "]", " ", "[", keys::kUp,
              keys::kLeft, keys::kLeft, keys::kLeft});
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{1, 0, 1, 0}, {0, 0, 0, 2}}));
    // On a cell of colour 1 with colour 1: nothing, and no step.
    f.pass(keys::kSwapColour);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{1, 0, 1, 0}, {0, 0, 0, 2}}));
    f.passes({"]", "]", keys::kSwapColour});
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{3, 0, 3, 0}, {0, 0, 0, 2}}));
    f.pass(keys::kUndo);
    // The first undo takes back the swap and the second the paint of the 2. A step recorded for
    // the swap of 1 with 1 would have used up this one, and the 2 would remain.
    f.pass(keys::kUndo);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{1, 0, 1, 0}, {0, 0, 0, 0}}));
}

TEST(ShapeToolsTest, ShiftClicksDrawLinesFromTheCellPaintedLast)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 5, 4);
    f.pass("]");
    // Before any paint, from the cursor's cell.
    send(f, event(Kind::Press, Button::Left, 3, 1, true));
    send(f, event(Kind::Release, Button::Left, 3, 1, true));
    // The line starts at (3, 1), where the last one ended, and goes through (4, 2).
    send(f, event(Kind::Press, Button::Left, 5, 3, true));
    EXPECT_EQ(cellRows(f.session.sprite()),
              (CellRows{{1, 1, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}}));
    EXPECT_EQ(f.state().cursorCellX, 5.0f);
    EXPECT_EQ(f.state().cursorCellY, 3.0f);
    // After Space, from the painted cell.
    f.passes({keys::kDown, keys::kLeft, keys::kLeft, keys::kLeft, keys::kLeft, "]", " "});
    // Space painted (1, 4), so the line starts there and not at (5, 3), the cell the mouse painted
    // last.
    send(f, event(Kind::Press, Button::Left, 3, 4, true));
    EXPECT_EQ(cellRows(f.session.sprite()),
              (CellRows{{1, 1, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {2, 2, 2, 0, 0}}));
    // Removes the line but keeps the 2 at (1, 4), which Space had painted as a step of its own.
    f.pass(keys::kUndo);
    EXPECT_EQ(cellRows(f.session.sprite()),
              (CellRows{{1, 1, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {2, 0, 0, 0, 0}}));
}

TEST(ShapeToolsTest, ACtrlDragShowsItsRectangleAndDrawsItWhenTheButtonComesUp)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 5, 4);
    f.pass("]");
    send(f, event(Kind::Press, Button::Left, 2, 2, false, true));
    send(f, event(Kind::Move, Button::None, 4, 3, false, true));
    f.idlePass();
    EXPECT_EQ(cellRows(f.session.sprite()),
              (CellRows{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));
    // The drag covers cells (2, 2) to (4, 3), whose last lines are x 21 + 5 * 4 = 41 and y 21 + 5
    // * 3 = 36.
    EXPECT_EQ(f.pixel(41, 36), 7) << "the rectangle's corner on the grid";
    // The preview shows cell (x, y) at pixel (235 + x, 168 + y), so this is cell (2, 2).
    EXPECT_EQ(f.pixel(236 + 1, 169 + 1), 0) << "no preview pixel yet";
    // Off the grid: the rectangle reaches the last grid cell the pointer crossed.
    MouseEvent off{Kind::Release, Button::Left, 200, cy(3)};
    // Ctrl is still held when the button comes up at x 200, far right of the grid. The corner
    // stays at (4, 3), the cell of the last event on the grid.
    off.ctrl = true;
    send(f, off);
    EXPECT_EQ(cellRows(f.session.sprite()),
              (CellRows{{0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}}))
        << "outlined, which at this height is all of it";
    EXPECT_EQ(f.state().cursorCellX, 1.0f) << "the cursor stays";
    f.idlePass();
    EXPECT_EQ(f.pixel(41, 36), 8) << "nothing of the outline is left";
    // This pixel lies inside cell (3, 2), which shows that the cells were redrawn along with the
    // lines.
    EXPECT_EQ(f.pixel(33, 28), 1);
}

TEST(ShapeToolsTest, ARightDragSetsTheMarkAndTheCursorAndAMiddleClickFills)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 5, 4);
    f.passes({"]", " ", keys::kRight, "]"});
    // The mark comes from the cell of the press and the cursor from the cell of the release; (3,
    // 3) on the way leaves no trace in either.
    send(f, event(Kind::Press, Button::Right, 4, 1));
    send(f, event(Kind::Move, Button::None, 3, 3));
    send(f, event(Kind::Release, Button::Right, 2, 4));
    EXPECT_EQ(f.session.mark, (Cell{4, 1}));
    EXPECT_EQ(f.state().cursorCellX, 2.0f);
    EXPECT_EQ(f.state().cursorCellY, 4.0f);
    EXPECT_EQ(f.state().currentColour, 2.0f) << "the colour stays";

    // The fill takes the 19 empty cells joined to (5, 4) and stops at the 1 in the corner. It
    // starts from the clicked cell, not from the cursor on (2, 4).
    send(f, event(Kind::Press, Button::Middle, 5, 4));
    send(f, event(Kind::Release, Button::Middle, 5, 4));
    EXPECT_EQ(cellRows(f.session.sprite()),
              (CellRows{{1, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}}));
    EXPECT_EQ(f.state().cursorCellX, 2.0f) << "the cursor stays";
    f.pass(keys::kUndo);
    EXPECT_EQ(cellRows(f.session.sprite()),
              (CellRows{{1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}))
        << "one step, the clicked cell not painted first";
}

// The mark and its box, and each shape, on the whole editor screen.
TEST(ShapeToolsTest, GoldenScreensOfTheMarkAndTheShapes)
{
    struct Case {
        const char* golden;
        KeyString key;
    };
    const Case cases[] = {
        {"editor_mark", ""},
        {"editor_line", keys::kLine},
        {"editor_rectangle", keys::kRectangle},
        {"editor_filled_rectangle", keys::kFilledRectangle},
        {"editor_ellipse", keys::kEllipse},
        {"editor_filled_ellipse", keys::kFilledEllipse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        EditorFixture f;
        f.begin(ScreenMode::Screen13, 16, 10);
        setUpEditor(f.console, f.session);
        // The banners have to come after setUpEditor, which clears the screen.
        drawBanners(f.console, loadPictures());
        drawGrid(f.console, f.session);
        // The mark goes on (2, 2), and twelve steps right and seven down take the cursor to (14,
        // 9), a box of 13 x 8 cells.
        f.passes({"}", "}", "}", "}", keys::kDown, keys::kRight, keys::kMark});
        for (int i = 0; i < 12; ++i)
            f.pass(keys::kRight);
        for (int i = 0; i < 7; ++i)
            f.pass(keys::kDown);
        // The first case has no tool key and shows the mark and its box alone.
        if (!c.key.empty())
            f.pass(c.key);
        // The picture is taken after a further pass without input, so that it shows the settled
        // screen.
        f.idlePass();
        EXPECT_TRUE(matchesGolden(toRgb(f.console.frame(), f.console.palette()), c.golden));
    }
}

} // namespace
} // namespace sprite::test
