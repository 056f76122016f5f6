// Whole runs of the program with a file opened from the command line, on the scripted
// device: the editor's screen against a run that painted the same cells by hand, and a
// save of an opened file against the file.

#include "console/console.h"
#include "console/scripted_device.h"
#include "export/export_writer.h"
#include "export/png_picture.h"
#include "flow/run_sequence.h"
#include "support/exported_text.h"
#include "support/recovery_name.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace sprite {
namespace {

using keys::kDown;
using keys::kEsc;
using keys::kLeft;
using keys::kRight;
using keys::kUp;

// The frame the program shows once the script has run out and it waits for a key.
Frame frameWhenWaiting(ScriptedDevice& device, Console& console, const std::function<int()>& run)
{
    EXPECT_EQ(test::runUntilItWaits(run), std::nullopt) << "the program ended instead of waiting";
    EXPECT_TRUE(device.scriptDone());
    return console.frame();
}

void type(ScriptedDevice& device, std::initializer_list<KeyString> keys, int times = 1)
{
    for (int i = 0; i < times; ++i)
        for (const KeyString& key : keys)
            device.type(key);
}

std::string firstDifference(const Frame& actual, const Frame& expected)
{
    if (actual.widthPx != expected.widthPx || actual.heightPx != expected.heightPx)
        return "the frames differ in size";
    for (int y = 0; y < actual.heightPx; ++y)
        for (int x = 0; x < actual.widthPx; ++x)
            if (actual.at(x, y) != expected.at(x, y))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(actual.at(x, y)) + " where painting by hand gives " +
                       std::to_string(expected.at(x, y));
    return {};
}

TEST(OpenFile, ABasicFileOpensOnTheScreenThatPaintingItByHandLeaves)
{
    // By hand: mode 1, the title key, a 3 x 2 grid, the cells 5, 0, 12 / 255, 40, 7, then
    // back to cell (1, 1) and colour 0, where an opened file starts.
    ScriptedDevice byHandDevice;
    Console byHand(byHandDevice);
    type(byHandDevice, {"1", "x", kRight, "\r"});
    type(byHandDevice, {"]"}, 5);
    type(byHandDevice, {" ", kRight, kRight, "}", "[", "[", "[", " ", kDown});
    type(byHandDevice, {"["}, 5);
    type(byHandDevice, {" ", kLeft});
    type(byHandDevice, {"}"}, 3);
    type(byHandDevice, {"]"}, 3);
    type(byHandDevice, {" ", kLeft});
    type(byHandDevice, {"}"}, 22);
    type(byHandDevice, {" ", kUp});
    type(byHandDevice, {"{"}, 26);
    const Frame expected = frameWhenWaiting(byHandDevice, byHand, [&] { return runSpriteEditor(byHand); });
    ASSERT_TRUE(test::rowText(byHand, 1).starts_with("Color: 0 - Pos: 1 , 1 ")) << test::rowText(byHand, 1);

    ScriptedDevice openedDevice;
    Console opened(openedDevice);
    const OpenResult read =
        openSpriteBytes({"sword.bas", FileKind::Basic}, test::exportedThreeByTwo("DATA 255 , 40 , 7 "));
    ASSERT_EQ(read.refusal, "");
    const OpenedFiles& loaded = read.opened;
    const Frame actual = frameWhenWaiting(openedDevice, opened, [&] { return runSpriteEditor(opened, loaded); });
    EXPECT_EQ(firstDifference(actual, expected), "");
}

TEST(OpenFile, APictureAsksForTheModeThenOpensAsPaintedByHand)
{
    // By hand in Screen12: a 2 x 2 grid holding 0, 15 / 7, 12.
    ScriptedDevice byHandDevice;
    Console byHand(byHandDevice);
    type(byHandDevice, {"2", "x", "\r", " ", kRight});
    type(byHandDevice, {"]"}, 15);
    type(byHandDevice, {" ", kDown, "[", "[", "[", " ", kLeft});
    type(byHandDevice, {"["}, 5);
    type(byHandDevice, {" ", kUp, "{", "{"});
    const Frame expected = frameWhenWaiting(byHandDevice, byHand, [&] { return runSpriteEditor(byHand); });

    Sprite cells = Sprite::create(2, 2);
    cells.setCell(2, 1, 15);
    cells.setCell(1, 2, 7);
    cells.setCell(2, 2, 12);
    const std::string picture = writePng(ScreenMode::Screen13, cells);
    const OpenResult read = openSpriteBytes({"cells.png", FileKind::Png}, picture);
    ASSERT_EQ(read.refusal, "");
    const OpenedFiles& loaded = read.opened;
    EXPECT_EQ(startModeFor(loaded), ScreenMode::Screen13) << "the mode menu shows in Screen13";

    ScriptedDevice openedDevice;
    Console opened(openedDevice);
    type(openedDevice, {"2"});
    const Frame actual = frameWhenWaiting(openedDevice, opened, [&] { return runSpriteEditor(opened, loaded); });
    EXPECT_EQ(firstDifference(actual, expected), "");

    // Given --mode, the picture opens in that mode at once, as a .bas file does.
    PictureOptions inScreen12;
    inScreen12.mode = ScreenMode::Screen12;
    const OpenResult withMode = openSpriteBytes({"cells.png", FileKind::Png}, picture, inScreen12);
    ASSERT_EQ(withMode.refusal, "");
    EXPECT_EQ(startModeFor(withMode.opened), ScreenMode::Screen12);
    ScriptedDevice withModeDevice;
    Console withModeConsole(withModeDevice);
    const Frame atOnce = frameWhenWaiting(withModeDevice, withModeConsole,
                                          [&] { return runSpriteEditor(withModeConsole, withMode.opened); });
    EXPECT_EQ(firstDifference(atOnce, expected), "");
}

TEST(OpenFile, AnOpenedFileSavedUnderItsNameIsUnchanged)
{
    test::TemporaryDirectory directory;
    Sprite cells = Sprite::create(4, 3);
    for (float y = 1; y <= 3; ++y)
        for (float x = 1; x <= 4; ++x)
            cells.setCell(x, y, x * 3 + y); // 4 to 15: colours of both modes
    // A recovery file opens like any other.
    const struct {
        const char* name;
        ScreenMode mode;
    } cases[] = {
        {"sword.bas", ScreenMode::Screen13},
        {"sprite-recovered-20261223-154501.bas", ScreenMode::Screen12},
    };
    for (const auto& c : cases) {
        const std::string saved = ExportWriter(c.mode, cells).text();
        test::writeBytes(c.name, saved);
        const OpenResult loaded = loadSpriteFile(c.name, FileKind::Basic);
        ASSERT_EQ(loaded.refusal, "");
        EXPECT_EQ(startModeFor(loaded.opened), c.mode);

        ScriptedDevice device;
        Console console(device);
        device.type("s").typeText(std::string(c.name) + "\r");
        device.type(kEsc).typeText("n\r");
        EXPECT_EQ(runSpriteEditor(console, loaded.opened), 0) << c.name;
        EXPECT_EQ(test::fileBytes(c.name), saved) << c.name;
    }
}

// --new starts as a file of a blank sprite would: nothing to save until a cell changes,
// and saved, that file. The largest sprite of each mode goes through a quick and a final
// save.
TEST(OpenFile, ANewBlankSpriteSavesAsTheFileOfABlankSprite)
{
    test::TemporaryDirectory directory;
    for (const ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        const GridSize largest = largestSprite(mode);
        const CellSize size{static_cast<int>(largest.width), static_cast<int>(largest.height)};
        const OpenedFiles blank = blankSprite({mode, size, ""});
        EXPECT_EQ(startModeFor(blank), mode);

        ScriptedDevice device;
        Console console(device);
        // A quick save of the blank sprite, then a paint of colour 1 at the cursor's cell
        // (1, 1) and a final save.
        device.type("s").typeText("blank.bas\r");
        device.type("]").type(" ");
        device.type(kEsc).typeText("y\r").typeText("painted.bas\r").type("x");
        EXPECT_EQ(runSpriteEditor(console, blank), 0);

        Sprite painted = Sprite::create(largest.width, largest.height);
        EXPECT_EQ(test::fileBytes("blank.bas"), ExportWriter(mode, painted).text());
        painted.setCell(1, 1, 1);
        EXPECT_EQ(test::fileBytes("painted.bas"), ExportWriter(mode, painted).text());
    }

    // Ended from outside, it keeps nothing until a cell changes, and then the whole sprite.
    for (const bool painted : {false, true}) {
        test::TemporaryDirectory each;
        ScriptedDevice device;
        Console console(device);
        if (painted)
            device.type("]").type(" ");
        device.hostEnds(HostEnd::HangUp);
        EXPECT_EQ(runSpriteEditor(console, blankSprite({ScreenMode::Screen12, {640, 480}, ""})), 129);
        const std::set<std::string> entries = each.entries();
        ASSERT_EQ(entries.size(), painted ? 1u : 0u);
        if (!painted)
            continue;
        EXPECT_TRUE(test::isRecoveryFileName(*entries.begin())) << *entries.begin();
        Sprite kept = Sprite::create(640, 480);
        kept.setCell(1, 1, 1);
        EXPECT_EQ(test::fileBytes(*entries.begin()), ExportWriter(ScreenMode::Screen12, kept).text());
    }

    // Named by --name, the sprite is the array of the file.
    const OpenedFiles named = blankSprite({ScreenMode::Screen13, {3, 2}, "title"});
    ScriptedDevice device;
    Console console(device);
    device.type("s").typeText("title.bas\r");
    device.type(kEsc).typeText("n\r");
    EXPECT_EQ(runSpriteEditor(console, named), 0);
    EXPECT_EQ(test::fileBytes("title.bas"),
              ExportWriter(ScreenMode::Screen13, {{"title", Sprite::create(3, 2)}}).text());
}

} // namespace
} // namespace sprite
