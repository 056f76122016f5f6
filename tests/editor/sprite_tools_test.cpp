#include "editor/edit_history.h"
#include "editor/sprite_tools.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite::test {
namespace {

CellRows applied(const CellRows& start, const std::vector<CellChange>& changes)
{
    Sprite sprite = spriteOf(start);
    for (const CellChange& c : changes) {
        // Each change names the colour the cell has now.
        EXPECT_EQ(sprite.cell(c.x, c.y), c.before) << "cell " << int{c.x} << ", " << int{c.y};
        EXPECT_NE(c.before, c.after) << "an unchanged cell is listed";
    }
    applyChanges(sprite, changes);
    return cellRows(sprite);
}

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
    for (int i = 0; i < 4; ++i)
        applyChanges(twice, shiftWrapping(twice, 1, 0));
    EXPECT_EQ(cellRows(twice), kPicture);
}

TEST(EditHistoryTest, UndoAndRedoGoStepByStepAndANewStepEndsTheRedo)
{
    SpriteSet set{{"pic", spriteOf({{0, 0}, {0, 0}})}};
    Sprite& sprite = set[0].sprite;
    EditHistory history;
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

    EXPECT_EQ(undone(), 3u);
    EXPECT_EQ(cellRows(sprite), (CellRows{{4, 0}, {0, 0}}));
    EXPECT_EQ(undone(), 1u);
    EXPECT_EQ(cellRows(sprite), (CellRows{{0, 0}, {0, 0}}));
    EXPECT_FALSE(history.undo(set));
    EXPECT_EQ(redone(), 1u);
    EXPECT_EQ(cellRows(sprite), (CellRows{{4, 0}, {0, 0}}));

    make({{1, 2, 0, 8}});
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(set));
    history.record(std::vector<CellChange>{}, 0);
    EXPECT_EQ(undone(), 1u) << "an empty step is no step";
    EXPECT_EQ(cellRows(sprite), (CellRows{{4, 0}, {0, 0}}));
}

TEST(EditHistoryTest, PastItsBoundTheOldestStepsAreForgotten)
{
    // Room for three single paints: 12 bytes each.
    EditHistory history(36);
    SpriteSet set{{"pic", spriteOf({{0, 0, 0, 0, 0}})}};
    for (std::uint8_t x = 1; x <= 5; ++x) {
        const std::vector<CellChange> step{{x, 1, 0, x}};
        applyChanges(set[0].sprite, step);
        history.record(step, 0);
        EXPECT_LE(history.bytesHeld(), 36u);
    }
    while (history.canUndo())
        history.undo(set);
    EXPECT_EQ(cellRows(set[0].sprite), (CellRows{{1, 2, 0, 0, 0}}));
}

} // namespace
} // namespace sprite::test
