/*
 * Checks the editor's screen pixel by pixel and character by character: grid, preview frame,
 * swatch, palette strip, status and help lines. One group of tests runs in both screen modes on a
 * 2 x 2 sprite and expects the same coordinates in each; the rest build their own fixture for a
 * single size or mode. Tests that must act before or between the steps of the set-up call begin
 * and then setUpEditor themselves, while the others let start do it.
 */
#include "editor_fixture.h"

#include "support/screen_text.h"

#include "editor/editor_loop.h"
#include "editor/editor_screen.h"

#include <gtest/gtest.h>

namespace sprite::test {
namespace {

class EditorStartScreenTest : public ::testing::TestWithParam<ScreenMode> {
protected:
    void SetUp() override
    {
        f.start(GetParam(), 2, 2);
        // One pass without input brings up the cursor's box, which the expected grid shows in F
        // from pixel 21 to 26 both ways.
        f.idlePass();
    }
    EditorFixture f;
};

// The same pixels in both modes: nothing is scaled to the larger screen.
TEST_P(EditorStartScreenTest, GridWithCursorOnTheFirstCell)
{
    EXPECT_TRUE(regionIs(f.console, 19, 19,
                         {
                             "...............",
                             ".8888888888888.",
                             ".8FFFFFF888888.",
                             ".8F....F....88.",
                             ".8F....F....88.",
                             ".8F....F....88.",
                             ".8F....F....88.",
                             ".8FFFFFF888888.",
                             ".88....8....88.",
                             ".88....8....88.",
                             ".88....8....88.",
                             ".88....8....88.",
                             ".8888888888888.",
                             ".8888888888888.",
                             "...............",
                         }));
}

TEST_P(EditorStartScreenTest, PreviewFrameWithItsTwoGreyLines)
{
    // The inside is one pixel per cell, so a 2 x 2 sprite fills x 236 to 237 and y 169 to 170. Two
    // corners are easy to get wrong: the bottom left belongs to the 8 line and the top right to
    // the 7 line.
    EXPECT_TRUE(regionIs(f.console, 234, 167,
                         {
                             "......",
                             ".8777.",
                             ".8..7.",
                             ".8..7.",
                             ".8887.",
                             "......",
                         }));
}

TEST_P(EditorStartScreenTest, SwatchInColourZeroInsideItsFrame)
{
    EXPECT_TRUE(regionIs(f.console, 278, 158,
                         {
                             "..........",
                             ".77777777.",
                             ".7......7.",
                             ".7......7.",
                             ".7......7.",
                             ".7......7.",
                             ".7......7.",
                             ".7......7.",
                             ".77777777.",
                             "..........",
                         }));
}

TEST_P(EditorStartScreenTest, PaletteStripStopsShortOfTheHighestColourWithTheMarkerAboveColourZero)
{
    const int maxColour = static_cast<int>(f.session.maxColour());
    for (int k = 0; k <= maxColour; ++k) {
        const int x = 20 + k;
        // The last column is expected empty: with a highest colour of 255, x 274 shows colour 254
        // and x 275 shows 0.
        const int strip = k < maxColour ? k : 0;
        for (int y = 160; y <= 165; ++y)
            ASSERT_EQ(f.pixel(x, y), strip) << "x " << x << ", y " << y;
        // The rows just above and below the strip must be clear, which keeps the marker at y 158
        // apart from the colours it points to.
        EXPECT_EQ(f.pixel(x, 159), 0) << x;
        EXPECT_EQ(f.pixel(x, 166), 0) << x;
        EXPECT_EQ(f.pixel(x, 158), k == 0 ? 15 : 0) << x;
    }
}

TEST_P(EditorStartScreenTest, StatusAndHelpLines)
{
    EXPECT_EQ(rowText(f.console, 1), "Color: 0 - Pos: 1 , 1");
    // The status text is 21 characters long, so column 22 is the first one behind it and must hold
    // nothing left over.
    EXPECT_EQ(cellCharacter(f.console, 1, 22), ' ');
    // In Screen13 the preview frame, drawn after them, overlaps the help rows to the right.
    EXPECT_EQ(rowText(f.console, 22).substr(0, 29), "[]{}-Cycle Colors SPACE-Paint");
    EXPECT_EQ(rowText(f.console, 23).substr(0, 29), "s-quickSave  ESC-Exit Program");
    // The text colour is state kept on the console, so drawing the lines must leave it at 15 for
    // whatever is printed next.
    EXPECT_EQ(f.console.textColour(), 15);
}

INSTANTIATE_TEST_SUITE_P(BothModes, EditorStartScreenTest,
                         ::testing::Values(ScreenMode::Screen13, ScreenMode::Screen12),
                         [](const auto& info) { return info.param == ScreenMode::Screen13 ? "Screen13" : "Screen12"; });

TEST(EditorScreenTest, HelpLinesOfScreen12LieBelowTheDrawingArea)
{
    EditorFixture f;
    f.start(ScreenMode::Screen12, 2, 2);
    // Which pixels are lit depends on the letters' shapes, so one lit pixel anywhere in a text row
    // is enough.
    bool row22Drawn = false, row23Drawn = false;
    for (int x = 0; x < 8 * 29; ++x) {
        // Text rows are 16 pixels high here and counted from 1, so row 22 starts at 21 * 16 = 336
        // and row 23 at 352. The 29 characters compared elsewhere cover 8 * 29 = 232 pixels
        // across.
        for (int y = 336; y < 352; ++y)
            row22Drawn = row22Drawn || f.pixel(x, y) != 0;
        for (int y = 352; y < 368; ++y)
            row23Drawn = row23Drawn || f.pixel(x, y) != 0;
    }
    EXPECT_TRUE(row22Drawn);
    EXPECT_TRUE(row23Drawn);
    for (int x = 0; x < 640; ++x)
        for (int y = 200; y < 336; ++y)
            ASSERT_EQ(f.pixel(x, y), 0) << x << ", " << y;
}

// The run sequence draws the banners once the set-up is done: the set-up must leave their
// corner empty, so that the order of the two makes no difference to the screen, and
// editing must leave what is drawn there alone.
TEST(EditorScreenTest, SetUpLeavesTheBannersCornerEmptyAndEditingLeavesItAlone)
{
    for (const ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        EditorFixture f;
        f.begin(mode, 55, 22);
        setUpEditor(f.console, f.session);
        // The store has one more column and row than the sprite, 56 * 23 = 1288 entries for 55 x
        // 22, while cells are numbered from 1.
        EXPECT_EQ(f.session.sprite().cells.size(), 56u * 23u);
        EXPECT_EQ(f.session.state.cursorCellX, 1);
        EXPECT_EQ(f.session.state.cursorCellY, 1);
        for (int y = 0; y <= 11; ++y)
            for (int x = 260; x <= 311; ++x)
                ASSERT_EQ(f.pixel(x, y), 0) << x << ", " << y;

        // A lone pixel stands for the banners. It has to be set after setUpEditor, which clears
        // the screen, and before the grid is drawn and cells are painted, since those are the
        // steps that must not touch it.
        f.console.setPixel(261, 1, 9);
        drawGrid(f.console, f.session);
        f.passes({"}", " ", keys::extended(keys::Right), " "});
        f.idlePass();
        EXPECT_EQ(f.pixel(261, 1), 9);
    }
}

TEST(EditorScreenTest, SetUpClearsWhatThePreviousScreenLeft)
{
    EditorFixture f;
    f.begin(ScreenMode::Screen13, 2, 2);
    // Colour 4 everywhere makes any spot the set-up fails to clear show up; (100, 100) lies well
    // outside the 2 x 2 grid, so nothing is drawn over it afterwards.
    f.console.fillBox(0, 0, 319, 199, 4);
    setUpEditor(f.console, f.session);
    EXPECT_EQ(f.pixel(0, 0), 0);
    EXPECT_EQ(f.pixel(319, 199), 0);
    EXPECT_EQ(f.pixel(100, 100), 0);
}

// The largest sprite's grid reaches x 297 and y 132; lines and frame as for any size.
TEST(EditorScreenTest, GridOfTheLargestSprite)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 55, 22);
    // No idlePass comes first, because the cursor's box would recolour the lines around cell (1,
    // 1). For 55 columns the last vertical line is at 21 + 5 * 55 = 296, and the outer frame
    // follows one pixel further on.
    for (int i = 0; i <= 55; ++i)
        for (int y = 20; y <= 131; ++y)
            ASSERT_EQ(f.pixel(21 + 5 * i, y), 8) << "vertical line " << i << " at y " << y;
    for (int j = 0; j <= 22; ++j)
        for (int x = 20; x <= 295; ++x)
            ASSERT_EQ(f.pixel(x, 21 + 5 * j), 8) << "horizontal line " << j << " at x " << x;
    EXPECT_EQ(f.pixel(297, 132), 8);
    EXPECT_EQ(f.pixel(298, 132), 0);
    EXPECT_EQ(f.pixel(297, 133), 0);
    EXPECT_EQ(f.pixel(297, 20), 8);
    EXPECT_EQ(f.pixel(22, 22), 0) << "cell interiors stay clear";
    // The preview frame of the largest sprite: x 235 to 291, y 168 to 191.
    EXPECT_EQ(f.pixel(291, 191), 7);
    EXPECT_EQ(f.pixel(290, 191), 8);
    EXPECT_EQ(f.pixel(235, 191), 8);
    EXPECT_EQ(f.pixel(291, 168), 7);
}

} // namespace
} // namespace sprite::test
