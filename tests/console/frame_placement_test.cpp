#include "console/frame_placement.h"

#include <gtest/gtest.h>

namespace sprite {
namespace {

TEST(FramePlacement, TheLargestWholeScaleCentred)
{
    struct Case {
        int frameW, frameH, drawableW, drawableH;
        PixelRect expected;
    };
    const Case cases[] = {
        {320, 200, 960, 600, {0, 0, 960, 600}},        // exactly 3x
        {320, 200, 1000, 640, {20, 20, 960, 600}},     // 3x with a border all round
        {640, 480, 960, 600, {160, 60, 640, 480}},     // 1x in a window made for 320 x 200
        {320, 200, 1920, 1080, {160, 40, 1600, 1000}}, // 5x on a full HD screen
        {640, 480, 1920, 1080, {320, 60, 1280, 960}},  // 2x on a full HD screen
        {320, 200, 641, 401, {0, 0, 640, 400}},        // an odd pixel left over goes right and down
        {640, 480, 320, 480, {0, 120, 320, 240}},      // smaller than 1x: shrunk to the width
        {640, 480, 640, 240, {160, 0, 320, 240}},      // smaller than 1x: shrunk to the height
        {320, 200, 0, 0, {0, 0, 0, 0}},                // a minimised window
    };
    for (const Case& c : cases) {
        const PixelRect r = placeFrame(c.frameW, c.frameH, c.drawableW, c.drawableH);
        EXPECT_EQ(r, c.expected) << c.frameW << "x" << c.frameH << " in " << c.drawableW << "x" << c.drawableH
                                 << ": got " << r.x << "," << r.y << " " << r.widthPx << "x" << r.heightPx;
    }
}

TEST(FramePlacement, ThePointerFindsTheFramePixelUnderIt)
{
    struct Case {
        const char* what;
        int windowW, windowH, drawableW, drawableH, frameW, frameH;
        int pointerX, pointerY;
        FramePoint expected;
    };
    const Case cases[] = {
        // Each mode at the scales 1 to 4, a window that fits the picture exactly.
        {"320 x 200 at 1x", 320, 200, 320, 200, 320, 200, 319, 199, {319, 199}},
        {"320 x 200 at 2x", 640, 400, 640, 400, 320, 200, 5, 7, {2, 3}},
        {"320 x 200 at 2x, last pixel", 640, 400, 640, 400, 320, 200, 639, 399, {319, 199}},
        {"320 x 200 at 3x", 960, 600, 960, 600, 320, 200, 959, 2, {319, 0}},
        {"320 x 200 at 4x, a pixel's first point", 1280, 800, 1280, 800, 320, 200, 4, 8, {1, 2}},
        {"320 x 200 at 4x, a pixel's last point", 1280, 800, 1280, 800, 320, 200, 3, 7, {0, 1}},
        {"640 x 480 at 1x", 640, 480, 640, 480, 640, 480, 100, 101, {100, 101}},
        {"640 x 480 at 2x", 1280, 960, 1280, 960, 640, 480, 1279, 959, {639, 479}},
        {"640 x 480 at 3x", 1920, 1440, 1920, 1440, 640, 480, 3, 5, {1, 1}},
        {"640 x 480 at 4x", 2560, 1920, 2560, 1920, 640, 480, 2559, 0, {639, 0}},
        // The letterbox: numbered on past the frame's edges.
        {"3x letterbox, first pixel", 1000, 640, 1000, 640, 320, 200, 20, 20, {0, 0}},
        {"3x letterbox, left of it", 1000, 640, 1000, 640, 320, 200, 19, 17, {-1, -1}},
        {"3x letterbox, last pixel", 1000, 640, 1000, 640, 320, 200, 979, 619, {319, 199}},
        {"3x letterbox, past it", 1000, 640, 1000, 640, 320, 200, 980, 620, {320, 200}},
        // Full screen on a full HD display.
        {"320 x 200 full screen", 1920, 1080, 1920, 1080, 320, 200, 160, 40, {0, 0}},
        {"320 x 200 full screen, the bar beside", 1920, 1080, 1920, 1080, 320, 200, 159, 1039, {-1, 199}},
        {"640 x 480 full screen", 1920, 1080, 1920, 1080, 640, 480, 520, 160, {100, 50}},
        // High DPI: twice the pixels of the window's points.
        {"HiDPI window, first point", 640, 400, 1280, 800, 320, 200, 1, 1, {0, 0}},
        {"HiDPI window", 640, 400, 1280, 800, 320, 200, 2, 3, {1, 1}},
        {"HiDPI window, last point", 640, 400, 1280, 800, 320, 200, 639, 399, {319, 199}},
        {"HiDPI full screen, 9x", 1440, 900, 2880, 1800, 320, 200, 720, 450, {160, 100}},
        {"HiDPI full screen, 640 x 480 at 3x", 1280, 800, 2560, 1600, 640, 480, 160, 40, {0, 0}},
        {"HiDPI full screen, the bar beside", 1280, 800, 2560, 1600, 640, 480, 159, 40, {-1, 0}},
        // A drag held past the window's edge.
        {"above and left of the window", 640, 400, 640, 400, 320, 200, -10, -3, {-5, -2}},
        {"a minimised window", 0, 0, 0, 0, 320, 200, 0, 0, {-1, -1}},
    };
    for (const Case& c : cases) {
        const FramePoint p =
            framePointAt(c.pointerX, c.pointerY, c.windowW, c.windowH, c.drawableW, c.drawableH, c.frameW, c.frameH);
        EXPECT_EQ(p, c.expected) << c.what << ": got " << p.xPx << ", " << p.yPx;
    }
}

} // namespace
} // namespace sprite
