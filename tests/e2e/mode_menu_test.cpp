#include "e2e/screen_check.h"
#include "e2e/x_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sprite::test {
namespace {

std::string menuMismatch(const RgbImage& frame)
{
    // Column 1 stays blank, so each line is checked from there.
    const char* lines[] = {
        " Select screen mode for sprite:",
        " 1:-SCREEN 13: 320x200: 256 colors",
        " 2:-SCREEN 12: 640x480:  16 colors",
    };
    for (int row = 1; row <= 3; ++row) {
        const std::string mismatch = textMismatch(frame, row, 1, lines[row - 1], 15, 0, 8);
        if (!mismatch.empty()) {
            return mismatch;
        }
    }
    return {};
}

TEST(ModeMenuE2e, ShowsTheMenuThenKey2SwitchesTo640x480)
{
    XSession session;
    ASSERT_TRUE(session.waitForFrame(320, 200, menuMismatch, "mode_menu"));

    session.type("2");
    // The window takes a whole multiple of the new frame's size, and the menu is gone:
    // the screen is cleared (the title screen, which may follow at once, writes its
    // first rows in colour 7).
    EXPECT_TRUE(session.waitForFrame(
        640, 480,
        [&](const RgbImage& frame) -> std::string {
            const auto [width, height] = session.windowSize();
            if (width % 640 != 0 || height % 480 != 0 || width / 640 != height / 480) {
                return "the window is " + std::to_string(width) + "x" + std::to_string(height) +
                       ", not a whole multiple of 640x480";
            }
            return colourAbsentMismatch(frame, 0, 0, 640, 3 * 16, 15);
        },
        "mode_menu_after_2"));
}

TEST(ModeMenuE2e, ClosingTheWindowAtTheMenuEndsTheProgramWithStatus0)
{
    XSession session;
    ASSERT_TRUE(session.waitForFrame(320, 200, menuMismatch, "mode_menu_before_close"));

    session.requestClose();
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "the program still runs after the window was asked to close";
    EXPECT_EQ(*status, 0) << session.output();
}

TEST(ModeMenuE2e, AResizedWindowShowsTheFrameScaledByAWholeNumberAndLetterboxed)
{
    XSession session;
    ASSERT_TRUE(session.waitForFrame(320, 200, menuMismatch, "mode_menu_before_resize"));

    // 700 x 450 fits the frame twice over: 640 x 400, centred, with black borders.
    ASSERT_EQ(std::system("xdotool getwindowfocus windowsize 700 450"), 0);
    ASSERT_TRUE(pollUntil([&] { return session.windowSize() == std::pair{700, 450}; }));
    EXPECT_TRUE(session.waitForFrame(320, 200, menuMismatch, "mode_menu_resized"));
    EXPECT_TRUE(pollUntil([&] {
        const RgbImage window = session.screenshot();
        // Inside the 640 x 400 picture at (30, 25), the first menu line's "S" at frame
        // pixel (8..15, 0..7) is lit somewhere in window rows 25 to 40; the borders stay black.
        bool lit = false;
        for (int y = 25; y < 41; ++y)
            for (int x = 46; x < 62; ++x)
                lit = lit || !(window.at(x, y) == Rgb{0, 0, 0});
        return lit && window.at(29, 100) == Rgb{0, 0, 0} && window.at(10, 10) == Rgb{0, 0, 0} &&
               window.at(699, 449) == Rgb{0, 0, 0};
    })) << "the frame is not at (30, 25) with black borders";
}

} // namespace
} // namespace sprite::test
