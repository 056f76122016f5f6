#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/run_sequence.h"
#include "support/exported_text.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sprite {
namespace {

namespace fs = std::filesystem;

// The working directory is removed while the program runs, and the final save goes to
// another directory. The save succeeded, so the final screen must not end in an error
// stop: it shows the directory the program was in, marked as gone.
TEST(FinalScreen, POSIX_ONLY_AWorkingDirectoryRemovedMeanwhileIsShownAsDeleted)
{
    test::TemporaryDirectory directory;
    const fs::path gone = directory.path() / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    ScriptedDevice device;
    Console console(device);
    fs::remove(gone);

    for (const KeyString& key : std::vector<KeyString>{"1", "x", "\r", keys::kEsc})
        device.type(key);
    const std::string target = (directory.path() / "kept.bas").string();
    device.typeText("y\r" + target + "\rx");
    EXPECT_EQ(runSpriteEditor(console), 0);
    EXPECT_TRUE(device.scriptDone());
    EXPECT_TRUE(fs::exists(target));
    bool shown = false;
    for (int row = 1; row <= 25; ++row)
        shown = shown || test::rowText(console, row) == gone.string() + " (deleted)";
    EXPECT_TRUE(shown) << "no row shows " << gone.string() << " (deleted)";
}

} // namespace
} // namespace sprite
