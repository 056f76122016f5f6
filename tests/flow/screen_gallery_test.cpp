// Golden pictures of the screens that the other golden tests do not cover: the mode
// menu, the save question, the final-save name entry, a failed save and the final
// screen. Each is the whole program on a scripted keyboard, stopped where it waits.

#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/run_sequence.h"
#include "support/child_process.h"
#include "support/png_image.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sprite {
namespace {

using test::rowText;

using keys::kDown;
using keys::kEnter;
using keys::kEsc;
using keys::kRight;

// Menu key "1", past the title screen, a 4 x 3 sprite, and a few cells painted.
void typeUpToAPaintedSprite(ScriptedDevice& device)
{
    device.typeText("1").type(" ").type(kRight).type(kRight).type(kDown).type(kEnter);
    device.typeText("}]] ").type(kRight).typeText("}} ").type(kDown).typeText("{[[ ");
}

TEST(ScreenGallery, ModeMenu)
{
    ScriptedDevice device;
    Console console(device);
    EXPECT_EQ(test::runUntilItWaits(console), std::nullopt);
    EXPECT_EQ(rowText(console, 1), " Select screen mode for sprite:");
    EXPECT_TRUE(test::matchesGolden(test::toRgb(console.frame(), console.palette()), "mode_menu"));
}

TEST(ScreenGallery, SaveQuestion)
{
    ScriptedDevice device;
    Console console(device);
    typeUpToAPaintedSprite(device);
    device.type(kEsc);
    EXPECT_EQ(test::runUntilItWaits(console), std::nullopt);
    // The editing cursor stands in column 20.
    EXPECT_EQ(rowText(console, 18).substr(0, 19), "Save file? (y/n/c) ");
    EXPECT_TRUE(test::matchesGolden(test::toRgb(console.frame(), console.palette()), "save_question"));
}

TEST(ScreenGallery, NameEntryAfterAFailedSave)
{
    const test::TemporaryDirectory directory;
    ScriptedDevice device;
    Console console(device);
    typeUpToAPaintedSprite(device);
    device.type(kEsc).typeText("y\r").typeText("missing/pic1.bas\r");
    EXPECT_EQ(test::runUntilItWaits(console), std::nullopt);
    EXPECT_EQ(rowText(console, 1), "Enter filename, or <none> to abort:");
    EXPECT_EQ(rowText(console, 3), "Path not found");
    EXPECT_TRUE(test::matchesGolden(test::toRgb(console.frame(), console.palette()), "final_save_failed"));
}

TEST(ScreenGallery, POSIX_ONLY_FinalScreen)
{
    // The final screen shows the current directory, so it runs in one of a fixed name
    // to look the same on every machine, in a /tmp of its own so that two checkouts
    // tested at once do not share it.
    if (const std::string reason = test::privateTmpUnavailable(); !reason.empty())
        GTEST_SKIP() << reason;
    const auto finalScreen = [] {
        const test::TemporaryDirectory directory("/tmp/sprite-gallery");
        ScriptedDevice device;
        Console console(device);
        typeUpToAPaintedSprite(device);
        device.type(kEsc).typeText("y\r").typeText("pic1.bas\r");
        EXPECT_EQ(test::runUntilItWaits(console), std::nullopt);
        EXPECT_EQ(rowText(console, 4), "pic1.bas saved to:");
        EXPECT_EQ(rowText(console, 5), "/tmp/sprite-gallery");
        EXPECT_TRUE(std::filesystem::exists("pic1.bas"));
        EXPECT_TRUE(test::matchesGolden(test::toRgb(console.frame(), console.palette()), "final_screen"));
    };
    EXPECT_TRUE(test::inPrivateTmp(finalScreen));
}

} // namespace
} // namespace sprite
