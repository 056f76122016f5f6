#include "e2e/screen_check.h"
#include "e2e/x_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace sprite::test {
namespace {

std::string menuMismatch(const RgbImage& frame)
{
    return textMismatch(frame, 1, 1, " Select screen mode for sprite:", 15, 0, 8);
}

std::string sizeText(std::pair<int, int> size)
{
    return std::to_string(size.first) + "x" + std::to_string(size.second);
}

// With and without a window manager: the picture and the window's title bar fit the
// desktop, which is the whole screen here (there are no panels). On the 1280 x 1024 screen
// of scripts/with-xvfb that is twice 640 x 480.
class WindowSizeE2e : public ::testing::TestWithParam<bool> {};

TEST_P(WindowSizeE2e, Choosing640x480TakesTheLargestWholeScaleThatFitsTheDesktop)
{
    std::unique_ptr<WindowManager> windowManager;
    if (GetParam())
        windowManager = std::make_unique<WindowManager>();
    XSession session;
    ASSERT_TRUE(session.waitForFrame(320, 200, menuMismatch, "window_menu"));
    const auto [screenWidth, screenHeight] = session.screenSize();
    const int scale = std::max(1, std::min(screenWidth / 640, (screenHeight - session.frameHeightPx()) / 480));
    const std::pair expected{640 * scale, 480 * scale};

    session.type("2");
    EXPECT_TRUE(pollUntil([&] { return session.windowSize() == expected; }))
        << "the window is " << sizeText(session.windowSize()) << ", not " << sizeText(expected) << " on a "
        << sizeText({screenWidth, screenHeight}) << " screen";
    EXPECT_TRUE(session.waitForFrame(
        640, 480,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 1, " Use the arrow keys to change the", 7, 0, 16); },
        "window_title_640x480"));
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowSizeE2e, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithWindowManager" : "BareScreen"; });

// F11 fills the screen and gives the window back, and the title screen, which leaves at
// any key, never sees it.
TEST(WindowE2e, F11TogglesFullScreenWithoutReachingTheProgram)
{
    const auto desktop = fullScreenDesktop();
    XSession session;
    ASSERT_TRUE(session.waitForFrame(320, 200, menuMismatch, "window_f11_menu"));
    session.type("1");
    const auto titleMismatch = [](const RgbImage& frame) {
        std::string mismatch = textMismatch(frame, 1, 1, " Use the arrow keys to change the", 7, 0, 8);
        if (mismatch.empty())
            mismatch = colourAbsentMismatch(frame, 0, 80, 320, 16, 15); // no "Dimensions:" yet
        return mismatch;
    };
    ASSERT_TRUE(session.waitForFrame(320, 200, titleMismatch, "window_f11_title"));
    const std::pair<int, int> windowed = session.windowSize();
    const std::pair<int, int> screen = session.screenSize();

    session.key({"F11"});
    ASSERT_TRUE(pollUntil([&] { return session.windowSize() == screen; }))
        << "after F11 the window is " << sizeText(session.windowSize()) << ", not the screen's " << sizeText(screen);
    EXPECT_TRUE(session.waitForFrame(320, 200, titleMismatch, "window_f11_full"));

    session.key({"F11"});
    ASSERT_TRUE(pollUntil([&] { return session.windowSize() == windowed; }))
        << "after the second F11 the window is " << sizeText(session.windowSize()) << ", not " << sizeText(windowed);
    EXPECT_TRUE(session.waitForFrame(320, 200, titleMismatch, "window_f11_back"));

    // The next key is the first the program sees, and it leaves the title screen.
    session.key({"space"});
    EXPECT_TRUE(session.waitForFrame(
        320, 200, [](const RgbImage& frame) { return textMismatch(frame, 11, 1, " Dimensions:", 15, 0, 8); },
        "window_f11_chooser"));
}

// Wine hands the desktop the 32 x 32 icon that Windows asks for, whatever sizes are offered.
TEST(WindowE2e, WINE_FAULT_TheWindowOffersItsIconToTheDesktop)
{
    XSession session;
    ASSERT_TRUE(session.waitForFrame(320, 200, menuMismatch, "window_icon_menu"));
    EXPECT_EQ(session.iconSize(), (std::pair{48, 48}));
}

// On a display of 16-bit colour the window's surface is not 32-bit: the picture goes
// through a surface of its own and shows as on any other display (white and black are
// exact in 16 bits). Wine's desktop belongs to the display it was started on, so a
// program under Wine cannot be sent to a server of its own.
TEST(WindowE2e, WINE_FAULT_A16BitDisplayShowsTheSamePicture)
{
    PrivateXServer server(16);
    SessionOptions options;
    options.environment = {"DISPLAY=" + server.display()};
    XSession session(options);
    EXPECT_TRUE(session.waitForFrame(320, 200, menuMismatch, "window_16bit_menu"));
}

// While nothing happens the program sleeps, at the menu and in the editor alike, and is
// not woken at all until a key comes, which it then shows. The X server sends nothing to
// an idle window, so whatever wakes the program would be its own timer. The count comes
// from Linux's /proc; a program under Wine shows Wine's own threads there.
TEST(WindowE2e, POSIX_ONLY_AnIdleProgramIsNotWokenUntilAKeyComes)
{
    XSession session;
    ASSERT_TRUE(session.waitForFrame(320, 200, menuMismatch, "window_idle_menu"));
    const auto idleWakeUps = [&] {
        // The frame on the screen is no proof that the program has gone to sleep yet.
        std::this_thread::sleep_for(milliseconds(300));
        const long before = wakeUps(session.pid());
        std::this_thread::sleep_for(milliseconds(2000));
        return wakeUps(session.pid()) - before;
    };
    EXPECT_LE(idleWakeUps(), 1) << "at the mode menu";

    session.type("1");
    ASSERT_TRUE(session.waitForFrame(
        320, 200,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 1, " Use the arrow keys to change the", 7, 0, 8); },
        "window_idle_title"));
    session.type("x");
    session.key({"Return"});
    const auto statusLine = [](std::string text) {
        return [text](const RgbImage& frame) { return textMismatch(frame, 1, 1, text, 15, 0, 8); };
    };
    ASSERT_TRUE(session.waitForFrame(320, 200, statusLine("Color: 0 - Pos: 1 , 1 "), "window_idle_editor"));
    EXPECT_LE(idleWakeUps(), 1) << "in the editor";

    session.type("]");
    EXPECT_TRUE(session.waitForFrame(320, 200, statusLine("Color: 1 - Pos: 1 , 1 "), "window_idle_key"));
}

} // namespace
} // namespace sprite::test
