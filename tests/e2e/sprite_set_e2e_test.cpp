#include "e2e/screen_check.h"
#include "e2e/x_session.h"
#include "export/export_writer.h"
#include "support/file_bytes.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

// A set of sprites made in the real window: three frames of an animation copied with
// Ctrl+D and painted, one renamed, moved, removed and brought back, played in the
// preview, and saved. The file must hold the set that a model of the same actions
// expects.

namespace sprite::test {
namespace {

using std::chrono::steady_clock;

::testing::AssertionResult shows(XSession& session, int row, const std::string& text, const std::string& name)
{
    return session.waitForFrame(
        320, 200, [&](const RgbImage& frame) { return textMismatch(frame, row, 1, text, 15, 0, 8); },
        "sprite_set_e2e_" + name);
}

// The preview's first three pixels, which tell the three frames apart.
std::string previewOf(const RgbImage& frame)
{
    std::string pixels;
    for (int x = 236; x <= 238; ++x) {
        const Rgb c = frame.at(x, 169);
        pixels += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ";";
    }
    return pixels;
}

TEST(SpriteSetE2e, FramesMadeRenamedMovedRemovedPlayedAndSavedAsOneFile)
{
    XSession session;
    ASSERT_TRUE(shows(session, 1, " Select screen mode for sprite:", "menu"));
    session.type("1");
    ASSERT_TRUE(session.waitForFrame(
        320, 200,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 1, " Use the arrow keys to change the", 7, 0, 8); },
        "sprite_set_e2e_title"));
    session.type("x");
    session.key({"Right", "Return"});
    ASSERT_TRUE(shows(session, 1, "Color: 0 - Pos: 1 , 1 ", "editor"));

    // Three frames: each a copy of the one before with one more cell.
    session.type("]");
    session.key({"space", "ctrl+d", "Right"});
    session.type("]");
    session.key({"space", "ctrl+d", "Right"});
    session.type("]");
    session.key({"space"});
    ASSERT_TRUE(shows(session, 25, "3/3 pic3", "three"));
    session.key({"F2"});
    session.type("walk");
    session.key({"Return"});
    ASSERT_TRUE(shows(session, 25, "3/3 walk", "renamed"));
    // walk one place earlier, then pic2, now after it, removed and brought back.
    session.key({"alt+Prior", "Next", "ctrl+Delete"});
    ASSERT_TRUE(shows(session, 25, "2/2 walk", "removed"));
    session.key({"ctrl+z"});
    ASSERT_TRUE(shows(session, 25, "3/3 pic2", "brought_back"));
    session.key({"Prior"});
    ASSERT_TRUE(shows(session, 25, "2/3 walk", "walk"));

    // Played, the preview changes about 8 times a second.
    session.key({"ctrl+p"});
    std::string last;
    int changes = -1;
    const auto start = steady_clock::now();
    while (steady_clock::now() - start < std::chrono::seconds(2)) {
        if (const auto frame = session.frame(320, 200)) {
            const std::string now = previewOf(*frame);
            if (now != last) {
                ++changes;
                last = now;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(changes, 12) << "changes of the preview in 2 s";
    EXPECT_LE(changes, 18) << "changes of the preview in 2 s";
    session.key({"ctrl+p"});

    session.key({"Escape"});
    ASSERT_TRUE(shows(session, 18, "Save file? (y/n/c) ", "question"));
    session.type("y");
    session.key({"Return"});
    ASSERT_TRUE(shows(session, 1, "Enter filename, or <none> to abort:", "name"));
    session.type("walk.bas");
    session.key({"Return"});
    const SpriteSet model{{"pic", spriteOf({{1, 0, 0}, {0, 0, 0}})},
                          {"walk", spriteOf({{1, 2, 3}, {0, 0, 0}})},
                          {"pic2", spriteOf({{1, 2, 0}, {0, 0, 0}})}};
    EXPECT_TRUE(pollUntil([&] {
        return fileBytes(session.workDir() / "walk.bas") == ExportWriter(ScreenMode::Screen13, model).text();
    })) << "walk.bas holds:\n"
        << fileBytes(session.workDir() / "walk.bas");
    ASSERT_TRUE(session.waitForFrame(
        320, 200, [](const RgbImage& frame) { return textMismatch(frame, 4, 1, "walk.bas saved to:", 7, 0, 8); },
        "sprite_set_e2e_final"));
    session.type("x");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << session.output();
}

// Playing, the program wakes for each sprite; stopped, it sleeps until a key comes. The
// count comes from Linux's /proc; a program under Wine shows Wine's own threads there.
TEST(SpriteSetE2e, POSIX_ONLY_ThePlayWakesTheProgramAndItsEndLetsItSleep)
{
    XSession session;
    ASSERT_TRUE(shows(session, 1, " Select screen mode for sprite:", "sleep_menu"));
    session.type("1");
    session.type("x");
    session.key({"Return"});
    ASSERT_TRUE(shows(session, 1, "Color: 0 - Pos: 1 , 1 ", "sleep_editor"));
    session.type("]");
    session.key({"space", "ctrl+d"});
    ASSERT_TRUE(shows(session, 25, "2/2 pic2", "sleep_set"));
    const auto wakeUpsOver = [&](int ms) {
        // The frame on the screen is no proof that the program sleeps yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const long before = wakeUps(session.pid());
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return wakeUps(session.pid()) - before;
    };
    session.key({"ctrl+p"});
    EXPECT_GE(wakeUpsOver(2000), 12) << "wake-ups while playing, 8 sprites a second";
    session.key({"ctrl+p"});
    EXPECT_LE(wakeUpsOver(2000), 1) << "wake-ups after the play stopped";
}

} // namespace
} // namespace sprite::test
