/*
 * Checks how a sprite stores its cells, how the clamps bring an editor state back onto a sprite,
 * and what a session holds once built. The picture begins at cell (1, 1), but row 0 and column 0
 * are stored too, so a sprite holds one row and one column more than its size says. The clamp
 * tests hand a state to clampEditorState, which changes it in place, and then compare its fields.
 * The cursor is kept twice, as a cell and as a pixel offset, tied by offset = 5 * (cell - 1).
 */
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/sprite.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

namespace sprite {
namespace {

TEST(SpriteTest, CreatedWithEveryCellZeroFromRowAndColumnZeroOn)
{
    const Sprite sprite = Sprite::create(3, 2);
    EXPECT_EQ(sprite.width, 3);
    EXPECT_EQ(sprite.height, 2);
    // Row 0 and column 0 count as well: (3 + 1) * (2 + 1) = 12 values for a 3 x 2 sprite.
    EXPECT_EQ(sprite.cells.size(), 4u * 3u);
    for (float y = 0; y <= 2; ++y)
        for (float x = 0; x <= 3; ++x)
            EXPECT_EQ(sprite.cell(x, y), 0) << x << ", " << y;
}

// 55 x 22 cells need (55 + 1) * (22 + 1) = 56 * 23 = 1288 values.
TEST(SpriteTest, TheLargestSpriteHolds1288Values) { EXPECT_EQ(Sprite::create(55, 22).cells.size(), 1288u); }

TEST(SpriteTest, EachCellKeepsItsOwnLastColour)
{
    Sprite sprite = Sprite::create(3, 2);
    sprite.setCell(1, 1, 11);
    sprite.setCell(3, 1, 13);
    sprite.setCell(1, 2, 21);
    sprite.setCell(3, 2, 5);
    sprite.setCell(3, 2, 23); // painted twice: the last colour stays
    // Indexed [y][x], row first. The zeros in row 0 and column 0 show that painting from (1, 1) on
    // does not spill into them.
    const float expected[3][4] = {
        {0, 0, 0, 0},
        {0, 11, 0, 13},
        {0, 21, 0, 23},
    };
    for (int y = 0; y <= 2; ++y)
        for (int x = 0; x <= 3; ++x)
            EXPECT_EQ(sprite.cell(static_cast<float>(x), static_cast<float>(y)), expected[y][x]) << x << ", " << y;
}

TEST(SpriteTest, ACellOutsideThePictureIsRefused)
{
    // The cells run from 0 to 2 both ways, so 3 is the first index past each far edge and -1 the
    // first before the near one.
    const Sprite sprite = Sprite::create(2, 2);
    EXPECT_THROW(sprite.cell(3, 1), std::out_of_range);
    EXPECT_THROW(sprite.cell(1, 3), std::out_of_range);
    EXPECT_THROW(sprite.cell(-1, 1), std::out_of_range);
}

// Each row: the state after a key command, and the state the clamps make of it.
TEST(ClampEditorStateTest, BringsEachFieldBackOntoItsEnd)
{
    // Four by three cells allow x offsets 0 to 15 and y offsets 0 to 10.
    const Sprite sprite = Sprite::create(4, 3);
    struct Case {
        const char* what;
        float maxColour;
        EditorState before;
        EditorState after;
    };
    const Case cases[] = {
        {"in range", 255, {12, 2, 3, 5, 10}, {12, 2, 3, 5, 10}},
        {"colour 260", 255, {260, 1, 1, 0, 0}, {255, 1, 1, 0, 0}},
        {"colour 256", 255, {256, 1, 1, 0, 0}, {255, 1, 1, 0, 0}},
        {"colour 255", 255, {255, 1, 1, 0, 0}, {255, 1, 1, 0, 0}},
        {"colour -5", 255, {-5, 1, 1, 0, 0}, {0, 1, 1, 0, 0}},
        {"colour 25 in Screen12", 15, {25, 1, 1, 0, 0}, {15, 1, 1, 0, 0}},
        {"colour 16 in Screen12", 15, {16, 1, 1, 0, 0}, {15, 1, 1, 0, 0}},
        {"past the right edge", 255, {0, 5, 2, 20, 5}, {0, 4, 2, 15, 5}},
        {"past the bottom edge", 255, {0, 2, 4, 5, 15}, {0, 2, 3, 5, 10}},
        {"past the left edge", 255, {0, 0, 2, -5, 5}, {0, 1, 2, 0, 5}},
        {"past the top edge", 255, {0, 2, 0, 5, -5}, {0, 2, 1, 5, 0}},
        {"on the last cell", 255, {0, 4, 3, 15, 10}, {0, 4, 3, 15, 10}},
        // The cursor tests look at the pixel offsets alone and set the cell with them.
        {"cell follows the offset", 255, {0, 9, 9, 20, 0}, {0, 4, 9, 15, 0}},
    };
    for (const Case& c : cases) {
        // The clamps work on a copy, so the row itself can stay const.
        EditorState state = c.before;
        clampEditorState(state, sprite, c.maxColour);
        EXPECT_EQ(state.currentColour, c.after.currentColour) << c.what;
        EXPECT_EQ(state.cursorCellX, c.after.cursorCellX) << c.what;
        EXPECT_EQ(state.cursorCellY, c.after.cursorCellY) << c.what;
        EXPECT_EQ(state.cursorPixelX, c.after.cursorPixelX) << c.what;
        EXPECT_EQ(state.cursorPixelY, c.after.cursorPixelY) << c.what;
    }
}

TEST(ClampEditorStateTest, ASpriteTwoCellsWideAllowsOnlyOffsetsZeroAndFive)
{
    const Sprite sprite = Sprite::create(2, 2);
    for (float offset : {-5.0f, 0.0f, 5.0f, 10.0f}) {
        // The cell is derived from the offset so that both start in step: -5 gives cell 0 and 10
        // gives cell 3. Clamped, they must be cell 1 at offset 0 and cell 2 at offset 5.
        EditorState state{0, offset / 5 + 1, 1, offset, 0};
        clampEditorState(state, sprite, 255);
        EXPECT_TRUE(state.cursorPixelX == 0 || state.cursorPixelX == 5) << offset;
        EXPECT_EQ(state.cursorPixelX, 5 * (state.cursorCellX - 1)) << offset;
    }
}

// A session without a mode would have no highest colour, and the palette strip's loop,
// which runs until it reaches that colour, would never end.
static_assert(!std::is_default_constructible_v<EditorSession>);

TEST(EditorSessionTest, TheModeFixesTheHighestColourAndTheSizeTheSprite)
{
    const EditorSession screen13(ScreenMode::Screen13, GridSize{3, 2});
    EXPECT_EQ(screen13.mode(), ScreenMode::Screen13);
    EXPECT_EQ(screen13.maxColour(), 255.0f);
    EXPECT_EQ(screen13.sprite().width, 3.0f);
    EXPECT_EQ(screen13.sprite().height, 2.0f);
    EXPECT_EQ(screen13.sprite().cells, std::vector<float>(4 * 3, 0.0f));

    const EditorSession screen12(ScreenMode::Screen12, GridSize{55, 22});
    EXPECT_EQ(screen12.maxColour(), 15.0f);
    EXPECT_EQ(screen12.sprite().cells.size(), 1288u);
    EXPECT_EQ(screen12.state.currentColour, 0.0f);
}

} // namespace
} // namespace sprite
