#include "editor_fixture.h"

#include <gtest/gtest.h>

// The mark on the grid: its cell in yellow, the box between it and the cursor in light
// grey, and nothing of either once it is cleared. No cell and no preview pixel changes.

namespace sprite::test {
namespace {

TEST(MarkTest, TheMarkAndItsBoxShowOnTheGridAndGoWhenCleared)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 4, 3);
    f.passes({"]", " ", keys::kMark, keys::kRight, keys::kRight, keys::kDown});
    f.idlePass();
    // Cell (1, 1) painted in colour 1 and marked; the cursor on (3, 2).
    EXPECT_TRUE(regionIs(f.console, 20, 20,
                         {
                             "8888888888888888888888",
                             "8YYYYYY777777777788888",
                             "8Y1111Y....8....7....8",
                             "8Y1111Y....8....7....8",
                             "8Y1111Y....8....7....8",
                             "8Y1111Y....8....7....8",
                             "8YYYYYY8888FFFFFF88888",
                             "87....8....F....F....8",
                             "87....8....F....F....8",
                             "87....8....F....F....8",
                             "87....8....F....F....8",
                             "87777777777FFFFFF88888",
                         },
                         {{'Y', 14}}));
    EXPECT_EQ(f.pixel(236, 169), 1) << "the preview keeps the cell";
    EXPECT_EQ(f.session.sprite().cell(1, 1), 1.0f);

    // On another cell the mark moves there; on the marked cell it goes, and the grid is
    // as a run without a mark leaves it.
    f.pass(keys::kMark);
    EXPECT_EQ(f.session.mark, (Cell{3, 2}));
    f.pass(keys::kMark);
    EXPECT_FALSE(f.session.mark);
    f.idlePass();
    EditorFixture plain;
    plain.start(ScreenMode::Screen13, 4, 3);
    plain.passes({"]", " ", keys::kRight, keys::kRight, keys::kDown});
    plain.idlePass();
    EXPECT_EQ(f.console.frame().pixels, plain.console.frame().pixels);
}

TEST(MarkTest, TheMarkStaysThroughUndoAndGoesWithAnotherSprite)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 4, 3);
    f.passes({keys::kRight, keys::kMark, "]", " ", keys::kUndo, keys::kRedo});
    EXPECT_EQ(f.session.mark, (Cell{2, 1}));
    f.passes({keys::kCopySprite});
    EXPECT_FALSE(f.session.mark) << "the copy is current";
    f.passes({keys::kMark, keys::kPreviousSprite});
    EXPECT_FALSE(f.session.mark);
}

} // namespace
} // namespace sprite::test
