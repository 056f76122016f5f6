#include "editor/grid_view.h"

#include "console/rounding.h"

#include "editor_fixture.h"
#include "flow/pictures.h"
#include "support/png_image.h"

#include <gtest/gtest.h>

#include <string>

// The view of a sprite larger than the grid: which cells it shows, where the cursor takes
// it, where zoom leaves it and which cell lies under a pixel.

namespace sprite::test {
namespace {

const GridArea kSmall = gridAreaFor(ScreenMode::Screen13, {64, 64});

TEST(GridViewTest, TheAreaHoldsAsManyCellsAsItsPitchAllows)
{
    struct Case {
        ScreenMode mode;
        GridSize sprite;
        int pitch;
        int columns, rows;
    };
    const Case cases[] = {
        // The chooser's sizes at the first pitch: the grid of old, whole.
        {ScreenMode::Screen13, {55, 22}, 5, 55, 22},
        {ScreenMode::Screen12, {55, 22}, 5, 55, 22},
        {ScreenMode::Screen13, {2, 2}, 5, 2, 2},
        {ScreenMode::Screen13, {64, 64}, 5, 55, 22},
        {ScreenMode::Screen13, {64, 64}, 2, 64, 55},
        {ScreenMode::Screen13, {64, 64}, 1, 64, 64},
        {ScreenMode::Screen13, {320, 200}, 1, 276, 111},
        {ScreenMode::Screen13, {320, 200}, 16, 17, 6},
        // Screen12 gives a larger sprite the screen's width above the palette strip.
        {ScreenMode::Screen12, {64, 64}, 5, 64, 26},
        {ScreenMode::Screen12, {640, 480}, 1, 614, 132},
        {ScreenMode::Screen12, {640, 480}, 16, 38, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(toInteger(c.sprite.width)) + " x " + std::to_string(toInteger(c.sprite.height)) +
                     " at " + std::to_string(c.pitch));
        const GridView v = viewAt(gridAreaFor(c.mode, c.sprite), c.pitch, c.sprite, 1, 1);
        EXPECT_EQ(v.columns, c.columns);
        EXPECT_EQ(v.rows, c.rows);
        const GridArea area = gridAreaFor(c.mode, c.sprite);
        EXPECT_LE(v.frameRightPx() + 3, area.right + 3) << "the frame and its scroll marks stay in the area";
        EXPECT_LE(v.frameBottomPx(), area.bottom);
    }
}

TEST(GridViewTest, TheViewFollowsTheCursorByHalfItsSizeNotPastTheEdges)
{
    const GridSize sprite{64, 64};
    const GridView start = viewAt(kSmall, 5, sprite, 1, 1); // 55 x 22
    struct Case {
        Cell cursor;
        int firstX, firstY;
    };
    const Case cases[] = {
        {{1, 1}, 1, 1},     {{55, 22}, 1, 1}, // still in view
        {{56, 22}, 10, 1},                    // half of 55 is 27, but the right edge stops it at 64 - 55 + 1
        {{1, 23}, 1, 12},                     // half of 22
        {{1, 45}, 1, 34},                     // three times
        {{64, 64}, 10, 43},
    };
    for (const Case& c : cases) {
        const GridView v = followed(start, c.cursor, sprite);
        EXPECT_EQ(v.firstX, c.firstX) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_EQ(v.firstY, c.firstY) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_TRUE(v.shows(c.cursor.x, c.cursor.y));
    }
    // Back towards the start, half a view at a time.
    const GridView far = followed(start, {64, 64}, sprite);
    EXPECT_EQ(followed(far, {1, 42}, sprite).firstY, 32);
    EXPECT_EQ(followed(far, {9, 64}, sprite).firstX, 1);
}

TEST(GridViewTest, ZoomKeepsTheCursorsCellInViewAndStopsAtBothEnds)
{
    const GridSize sprite{64, 64};
    GridView v = followed(viewAt(kSmall, 5, sprite, 1, 1), {40, 30}, sprite);
    for (int pitch : {8, 12, 16, 16}) {
        v = zoomed(v, kSmall, 1, {40, 30}, sprite);
        EXPECT_EQ(v.pitchPx, pitch);
        EXPECT_TRUE(v.shows(40, 30));
    }
    for (int pitch : {12, 8, 5, 3, 2, 1, 1}) {
        v = zoomed(v, kSmall, -1, {40, 30}, sprite);
        EXPECT_EQ(v.pitchPx, pitch);
        EXPECT_TRUE(v.shows(40, 30));
    }
    EXPECT_FALSE(v.hasLines());
    EXPECT_EQ(v.firstX, 1) << "the whole sprite in view";
}

TEST(GridViewTest, APixelMapsToTheCellUnderItAtEveryPitch)
{
    const GridSize sprite{64, 64};
    struct Case {
        int pitch, firstX;
        int xPx;
        int cellX;
    };
    const Case cases[] = {
        // With lines a cell owns its left line and inside, and the last cell the last line.
        {5, 1, 21, 1},
        {5, 1, 25, 1},
        {5, 1, 26, 2},
        {5, 1, 20, 0},
        {5, 10, 21, 10},
        {5, 10, 296, 64},
        {16, 5, 36, 5},
        {16, 5, 37, 6},
        {3, 1, 23, 1},
        {3, 1, 24, 2},
        // Without lines a cell is its pixels alone.
        {2, 1, 21, 1},
        {2, 1, 22, 1},
        {2, 1, 23, 2},
        {1, 1, 21, 1},
        {1, 1, 22, 2},
    };
    for (const Case& c : cases) {
        const GridView v = viewAt(kSmall, c.pitch, sprite, c.firstX, 1);
        EXPECT_EQ(cellAtPx(v, c.xPx, 30).x, c.cellX) << "pitch " << c.pitch << " at x " << c.xPx;
        if (v.shows(c.cellX, 1)) {
            EXPECT_LE(v.cellLeftPx(c.cellX), c.xPx);
            EXPECT_GE(v.cellRightPx(c.cellX), c.xPx);
        }
    }
}

TEST(GridViewTest, ThePreviewShowsTheWholeSpriteOrAWindowAroundTheViewWithTheCursor)
{
    const GridSize small{55, 22};
    const PreviewWindow whole = previewWindowFor(small, viewAt(kSmall, 5, small, 1, 1), {55, 22});
    EXPECT_TRUE(whole.whole);
    EXPECT_EQ(whole.columns, 55);

    const GridSize sprite{64, 64};
    const GridView v = followed(viewAt(kSmall, 8, sprite, 1, 1), {40, 40}, sprite);
    const PreviewWindow window = previewWindowFor(sprite, v, {40, 40});
    EXPECT_FALSE(window.whole);
    EXPECT_EQ(window.columns, 55);
    EXPECT_EQ(window.rows, 22);
    EXPECT_LE(window.firstX, v.firstX);
    EXPECT_GE(window.firstX + window.columns - 1, v.lastX()) << "the view lies within the window";
    EXPECT_LE(window.firstY, 40);
    EXPECT_GE(window.firstY + window.rows - 1, 40);
}

// A 64 x 64 sprite, scrolled where it does not fit, at the first pitch and at 2 pixels.
TEST(GridViewTest, GoldenScreensOfALargerSprite)
{
    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        for (int zoomOut : {0, 2}) {
            const std::string name = std::string("editor_64x64_") +
                                     (mode == ScreenMode::Screen13 ? "screen13" : "screen12") +
                                     (zoomOut ? "_pitch2" : "_pitch5");
            SCOPED_TRACE(name);
            EditorFixture f;
            f.begin(mode, 64, 64);
            setUpEditor(f.console, f.session);
            drawBanners(f.console, loadPictures());
            drawGrid(f.console, f.session);
            // A diagonal of colours, painted while the cursor walks down and right.
            f.pass("}");
            for (int i = 1; i < 64; ++i) {
                f.passes({" ", keys::kRight, keys::kDown});
                if (i % 7 == 0)
                    f.pass("}");
            }
            f.passes({" ", keys::kLeft, keys::kLeft});
            for (int i = 0; i < zoomOut; ++i)
                f.pass(keys::kZoomOut);
            f.idlePass();
            EXPECT_TRUE(matchesGolden(toRgb(f.console.frame(), f.console.palette()), name));
        }
    }
}

} // namespace
} // namespace sprite::test
