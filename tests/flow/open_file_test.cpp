// Whole runs of the program with a file opened from the command line, on the scripted
// device: the editor's screen against a run that painted the same cells by hand, and a
// save of an opened file against the file.

#include "console/console.h"
#include "console/scripted_device.h"
#include "export/export_writer.h"
#include "export/png_picture.h"
#include "flow/run_sequence.h"
#include "support/exported_text.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace sprite
