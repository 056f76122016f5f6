/*
 * Checks the tools that edit a sprite and the history that undoes them. A tool does not touch the
 * sprite it is given: it returns a list of changes, each with a cell, its colour before and its
 * colour after, and applyChanges carries the list out. Most tests run a tool on one small picture
 * and pass the list to applied(), which checks the list itself before comparing the picture it
 * leads to. The history tests apply a step first and record it afterwards, as undo expects the
 * sprite to show the recorded colours.
 */
#include "editor/edit_history.h"
#include "editor/shapes.h"
#include "editor/sprite_tools.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite::test {
namespace {

// Returns the picture that the changes make of start, checking the list on the way. Nothing is
// applied until the loop has ended, so every before colour is compared with the untouched picture.
// Cells must rise strictly by row and then by column, which also rules out a cell listed twice.
CellRows applied(const CellRows& start, const std::vector<CellChange>& changes)
{
    Sprite sprite = spriteOf(start);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const CellChange& c = changes[i];
        // Each change names the colour the cell has now.
        EXPECT_EQ(sprite.cell(c.x, c.y), c.before) << "cell " << int{c.x} << ", " << int{c.y};
        EXPECT_NE(c.before, c.after) << "an unchanged cell is listed";
        if (i > 0) {
            const CellChange& p = changes[i - 1];
            EXPECT_TRUE(p.y < c.y || (p.y == c.y && p.x < c.x))
                << "cell " << int{c.x} << ", " << int{c.y} << " out of row order or listed twice";
        }
    }
    applyChanges(sprite, changes);
    return cellRows(sprite);
}

// A clip laid out like the picture it holds.
Clip clipOf(const CellRows& rows)
{
    // The first row gives the width, so there must be at least one row and all must be equally
    // long. The colours go in row by row.
    Clip clip{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::vector<int>& row : rows)
        clip.colours.insert(clip.colours.end(), row.begin(), row.end());
    return clip;
}

// Four cells wide and three high. The tools count cells from 1, x first: (4, 1) holds 2 and (1, 2)
// holds 0.
const CellRows kPicture = {
    {1, 1, 0, 2},
    {0, 1, 0, 2},
    {1, 0, 1, 1},
};

TEST(SpriteToolsTest, FloodFillTakesTheFourConnectedCellsOfTheCursorCellsColour)
{
    struct Case {
        std::string what;
        int x, y, colour;
        CellRows want;
    };
    // The start cell's colour picks the region: from (1, 1) the fill takes (1, 1), (2, 1) and (2,
    // 2). Filling with the colour already there must give an empty list, because applied() fails
    // on a change whose two colours are equal.
    const Case cases[] = {
        // The diagonal neighbours (1, 3) and (3, 3) are not reached from (1, 1).
        {"top-left region", 1, 1, 7, {{7, 7, 0, 2}, {0, 7, 0, 2}, {1, 0, 1, 1}}},
        {"the zeros round the corner", 3, 1, 5, {{1, 1, 5, 2}, {0, 1, 5, 2}, {1, 0, 1, 1}}},
        {"a single cell", 1, 2, 9, {{1, 1, 0, 2}, {9, 1, 0, 2}, {1, 0, 1, 1}}},
        {"already that colour", 4, 1, 2, kPicture},
        {"bottom right", 4, 3, 0, {{1, 1, 0, 2}, {0, 1, 0, 2}, {1, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applied(kPicture, floodFill(spriteOf(kPicture), c.x, c.y, c.colour)), c.want);
    }
}

TEST(SpriteToolsTest, FloodFillOfTheLargestEmptySpriteReachesEveryCell)
{
    const Sprite empty = Sprite::create(55, 22);
    // The count is 1210, not the 1288 values stored: the fill must stay out of row 0 and column 0.
    EXPECT_EQ(floodFill(empty, 30, 11, 3).size(), 55u * 22u);
}

TEST(SpriteToolsTest, MirrorsAndShiftsMoveEveryCell)
{
    struct Case {
        std::string what;
        std::vector<CellChange> changes;
        CellRows want;
    };
    const Sprite s = spriteOf(kPicture);
    // What leaves on one side comes back on the other: shifted right, the first row 1 1 0 2
    // becomes 2 1 1 0. The lists name just the cells whose colour differs afterwards, as applied()
    // demands.
    const Case cases[] = {
        {"left-right", mirrorLeftRight(s), {{2, 0, 1, 1}, {2, 0, 1, 0}, {1, 1, 0, 1}}},
        {"top-bottom", mirrorTopBottom(s), {{1, 0, 1, 1}, {0, 1, 0, 2}, {1, 1, 0, 2}}},
        {"right", shiftWrapping(s, 1, 0), {{2, 1, 1, 0}, {2, 0, 1, 0}, {1, 1, 0, 1}}},
        {"left", shiftWrapping(s, -1, 0), {{1, 0, 2, 1}, {1, 0, 2, 0}, {0, 1, 1, 1}}},
        {"down", shiftWrapping(s, 0, 1), {{1, 0, 1, 1}, {1, 1, 0, 2}, {0, 1, 0, 2}}},
        {"up", shiftWrapping(s, 0, -1), {{0, 1, 0, 2}, {1, 0, 1, 1}, {1, 1, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applied(kPicture, c.changes), c.want);
    }
    // Each mirror undoes itself, and a shift all the way round changes nothing.
    Sprite twice = s;
    applyChanges(twice, mirrorLeftRight(twice));
    applyChanges(twice, mirrorLeftRight(twice));
    EXPECT_EQ(cellRows(twice), kPicture);
    // The sprite is four cells wide, so four shifts by one bring each column home.
    for (int i = 0; i < 4; ++i)
        applyChanges(twice, shiftWrapping(twice, 1, 0));
    EXPECT_EQ(cellRows(twice), kPicture);
}

TEST(SpriteToolsTest, DrawingCellsChangesThoseOnTheSpriteThatHaveAnotherColour)
{
    struct Case {
        std::string what;
        std::vector<Cell> cells;
        int colour;
        CellRows want;
    };
    // The line from (0, 4) to (5, -1) runs along x + y = 4, so of its cells just (1, 3), (2, 2)
    // and (3, 1) are on the picture. Cells may come in any order and repeated, yet the changes
    // must be in row order with each cell once.
    const Case cases[] = {
        // Given from the right, listed from the left; (4, 1) already has colour 2.
        {"a line", lineCells(4, 1, 1, 1), 2, {{2, 2, 2, 2}, {0, 1, 0, 2}, {1, 0, 1, 1}}},
        {"beyond the edges", lineCells(0, 4, 5, -1), 7, {{1, 1, 7, 2}, {0, 7, 0, 2}, {7, 0, 1, 1}}},
        {"a cell twice", {{3, 2}, {1, 2}, {3, 2}}, 4, {{1, 1, 0, 2}, {4, 1, 4, 2}, {1, 0, 1, 1}}},
        {"a filled ellipse",
         ellipseCells(1, 1, 4, 3, ShapeFill::Filled),
         9,
         {{1, 9, 9, 2}, {9, 9, 9, 9}, {1, 9, 9, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applied(kPicture, drawCells(spriteOf(kPicture), c.cells, c.colour)), c.want);
    }
    EXPECT_TRUE(drawCells(spriteOf(kPicture), rectangleCells(4, 1, 4, 2, ShapeFill::Filled), 2).empty())
        << "cells that have the colour already";
}

TEST(SpriteToolsTest, ASwapGivesEveryCellOfOneColourTheOtherTouchingOrNot)
{
    struct Case {
        std::string what;
        int from, to;
        CellRows want;
    };
    // The change goes one way: with zeros turned to twos, the cells that were 2 before stay 2.
    const Case cases[] = {
        {"ones to fives", 1, 5, {{5, 5, 0, 2}, {0, 5, 0, 2}, {5, 0, 5, 5}}},
        {"zeros to twos", 0, 2, {{1, 1, 2, 2}, {2, 1, 2, 2}, {1, 2, 1, 1}}},
        {"to the same colour", 2, 2, kPicture},
        {"a colour no cell has", 6, 3, kPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CellChange> changes = swapColour(spriteOf(kPicture), c.from, c.to);
        EXPECT_EQ(applied(kPicture, changes), c.want);
        // The list must be empty exactly when the picture is to stay as it is.
        EXPECT_EQ(changes.empty(), c.want == kPicture);
    }
}

TEST(SpriteToolsTest, ACopyTakesTheBoxAsFarAsItLiesOnTheSprite)
{
    const Sprite s = spriteOf(kPicture);
    // The four numbers are two opposite corners, both inside the box. Parts off the sprite are cut
    // away: (0, 2) to (9, 9) leaves columns 1 to 4 of rows 2 and 3.
    EXPECT_EQ(copyBox(s, 2, 1, 4, 2), clipOf({{1, 0, 2}, {1, 0, 2}}));
    EXPECT_EQ(copyBox(s, 4, 2, 2, 1), copyBox(s, 2, 1, 4, 2)) << "the corners the other way round";
    EXPECT_EQ(copyBox(s, 4, 1, 2, 2), copyBox(s, 2, 1, 4, 2)) << "the other two corners";
    EXPECT_EQ(copyBox(s, 3, 3, 3, 3), clipOf({{1}}));
    EXPECT_EQ(copyBox(s, 0, 2, 9, 9), clipOf({{0, 1, 0, 2}, {1, 0, 1, 1}}));
    EXPECT_EQ(copyBox(s, 3, -1, 9, 2), clipOf({{0, 2}, {0, 2}}));
    EXPECT_EQ(copyBox(s, 5, 1, 8, 3), Clip{}) << "wholly beyond the right edge";
    // A clip counts its cells from 1 too: the copied row is 1 0 1 1, and (3, 1) is its third
    // value.
    EXPECT_EQ(copyBox(s, 1, 3, 4, 3).colour(3, 1), 1);
}

TEST(SpriteToolsTest, ACutTakesTheBoxAndLeavesItsCellsInColourZero)
{
    // The clip holds all six cells of the box, but the changes name just the four that are not 0
    // already.
    const Cut cut = cutBox(spriteOf(kPicture), 4, 3, 2, 2);
    EXPECT_EQ(cut.clip, clipOf({{1, 0, 2}, {0, 1, 1}}));
    EXPECT_EQ(applied(kPicture, cut.changes), (CellRows{{1, 1, 0, 2}, {0, 0, 0, 0}, {1, 0, 0, 0}}));
    EXPECT_TRUE(cutBox(spriteOf({{0, 0}, {0, 3}}), 1, 1, 2, 1).changes.empty()) << "a box of zeros";
}

TEST(SpriteToolsTest, APasteLaysTheClipFromItsTopLeftCellCutAtTheEdges)
{
    // Distinct colours, and a zero that must be pasted as well.
    const Clip clip = clipOf({{5, 6}, {0, 8}});
    struct Case {
        std::string what;
        int x, y;
        CellRows want;
    };
    // The given cell is where the clip's top left goes, and it may lie off the sprite: from (0, 0)
    // just the 8 lands, on (1, 1).
    const Case cases[] = {
        {"inside", 2, 1, {{1, 5, 6, 2}, {0, 0, 8, 2}, {1, 0, 1, 1}}},
        {"over the right and bottom edges", 4, 3, {{1, 1, 0, 2}, {0, 1, 0, 2}, {1, 0, 1, 5}}},
        {"over the left and top edges", 0, 0, {{8, 1, 0, 2}, {0, 1, 0, 2}, {1, 0, 1, 1}}},
        {"wholly beyond", 5, 1, kPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(applied(kPicture, pasteClip(spriteOf(kPicture), clip, c.x, c.y)), c.want);
    }
    // A copy pasted where it came from changes nothing; into a sprite of another size
    // it lays the same colours.
    const Sprite s = spriteOf(kPicture);
    EXPECT_TRUE(pasteClip(s, copyBox(s, 2, 1, 4, 3), 2, 1).empty());
    // Two cells wide, so of the clip's rows 0 1 0 2 and 1 0 1 1 the first two columns fit.
    const CellRows tall = {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}};
    EXPECT_EQ(applied(tall, pasteClip(spriteOf(tall), copyBox(s, 1, 2, 4, 3), 1, 4)),
              (CellRows{{3, 3}, {3, 3}, {3, 3}, {0, 1}, {1, 0}}));
}

TEST(EditHistoryTest, UndoAndRedoGoStepByStepAndANewStepEndsTheRedo)
{
    SpriteSet set{{"pic", spriteOf({{0, 0}, {0, 0}})}};
    // The reference stays good because the set is not resized afterwards.
    Sprite& sprite = set[0].sprite;
    EditHistory history;
    // The 0 is the index in the set of the sprite that the step belongs to.
    const auto make = [&](std::vector<CellChange> step) {
        applyChanges(sprite, step);
        history.record(step, 0);
    };
    const auto undone = [&] {
        const auto step = history.undo(set);
        return step ? step->cells.size() : 0u;
    };
    const auto redone = [&] {
        const auto step = history.redo(set);
        return step ? step->cells.size() : 0u;
    };
    make({{1, 1, 0, 4}});
    // One step that paints a cell twice, as a stroke back over itself can.
    make({{2, 1, 0, 5}, {2, 2, 0, 5}, {2, 1, 5, 6}});
    EXPECT_EQ(cellRows(sprite), (CellRows{{4, 6}, {0, 5}}));

    // The cells must go back last first: (2, 1) from 6 to 5 and then to 0. In forward order it
    // would end at 5.
    EXPECT_EQ(undone(), 3u);
    EXPECT_EQ(cellRows(sprite), (CellRows{{4, 0}, {0, 0}}));
    EXPECT_EQ(undone(), 1u);
    EXPECT_EQ(cellRows(sprite), (CellRows{{0, 0}, {0, 0}}));
    EXPECT_FALSE(history.undo(set));
    EXPECT_EQ(redone(), 1u);
    EXPECT_EQ(cellRows(sprite), (CellRows{{4, 0}, {0, 0}}));

    // The three-cell step is still waiting to be redone here, and recording a new step must drop
    // it.
    make({{1, 2, 0, 8}});
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(set));
    history.record(std::vector<CellChange>{}, 0);
    EXPECT_EQ(undone(), 1u) << "an empty step is no step";
    EXPECT_EQ(cellRows(sprite), (CellRows{{4, 0}, {0, 0}}));
}

TEST(EditHistoryTest, PastItsBoundTheOldestStepsAreForgotten)
{
    // Room for three single paints: 14 bytes each.
    EditHistory history(42);
    SpriteSet set{{"pic", spriteOf({{0, 0, 0, 0, 0}})}};
    for (std::uint8_t x = 1; x <= 5; ++x) {
        const std::vector<CellChange> step{{x, 1, 0, x}};
        applyChanges(set[0].sprite, step);
        history.record(step, 0);
        EXPECT_LE(history.bytesHeld(), 42u);
    }
    // Of the five steps the last three are held, so undoing as far as possible clears cells 3 to 5
    // and leaves the first two paints standing.
    while (history.canUndo())
        history.undo(set);
    EXPECT_EQ(cellRows(set[0].sprite), (CellRows{{1, 2, 0, 0, 0}}));
}

} // namespace
} // namespace sprite::test
