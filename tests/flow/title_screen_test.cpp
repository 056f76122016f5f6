#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/credits.h"
#include "flow/grid_size_chooser.h"
#include "flow/mode_menu.h"
#include "flow/pictures.h"
#include "flow/run_sequence.h"
#include "flow/title_screen.h"
#include "support/png_image.h"
#include "support/screen_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace sprite {
namespace {

using test::rowText;

using keys::kDown;
using keys::kEnter;
using keys::kEsc;
using keys::kLeft;
using keys::kRight;
using keys::kUp;

// The whole program on a scripted keyboard, until it waits for a key the script does
// not hold.
struct ScriptedRun {
    ScriptedDevice device;
    Console console{device};

    void run() { EXPECT_EQ(test::runUntilItWaits(console), std::nullopt); }
    const Frame& frame() const { return console.frame(); }
};

// The colours other than 0 in the pixel rows of one text row.
std::set<int> inksOfRow(const Console& console, int row)
{
    const int height = console.geometry().cellHeightPx;
    std::set<int> inks;
    for (int y = height * (row - 1); y < height * row; ++y)
        for (int x = 0; x < console.frame().widthPx; ++x)
            if (const int pixel = console.frame().at(x, y); pixel != 0)
                inks.insert(pixel);
    return inks;
}

// Empty if the size box covers exactly (120, 120) to (120 + width, 120 + height) among
// the pixels around it; else the first pixel that differs.
std::string boxMismatch(const Frame& frame, int width, int height)
{
    for (int y = 119; y <= 143; ++y)
        for (int x = 119; x <= 176; ++x) {
            const bool inside = x >= 120 && x <= 120 + width && y >= 120 && y <= 120 + height;
            // Outside the box only the title picture's lettering may be lit, above row 120.
            if (inside ? frame.at(x, y) != 8 : (frame.at(x, y) == 8 || (y >= 120 && frame.at(x, y) != 0)))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(frame.at(x, y));
        }
    return {};
}

class TitleScreenRun : public ::testing::TestWithParam<ScreenMode> {
protected:
    ScriptedRun program;
    std::string menuKey() const { return std::string(1, menuKeyOf(GetParam())); }
};

// The run up to the chooser's first wait: the menu, the title screen's key, and the
// chooser drawn at 2 by 2.
TEST_P(TitleScreenRun, ShowsTitleTextsCreditsPictureAndTheFirstBox)
{
    program.device.typeText(menuKey()).typeText("x");
    program.run();
    const Console& console = program.console;
    ASSERT_EQ(console.mode(), GetParam());

    // Rows 1 to 3 hold nothing of the menu any more.
    EXPECT_EQ(rowText(console, 1), " Use the arrow keys to change the");
    EXPECT_EQ(rowText(console, 2), " grid size for the sprite.");
    EXPECT_EQ(rowText(console, 3), "");
    EXPECT_EQ(inksOfRow(console, 1), std::set<int>{7});
    EXPECT_EQ(inksOfRow(console, 2), std::set<int>{7});
    EXPECT_EQ(inksOfRow(console, 3), std::set<int>{});

    EXPECT_EQ(rowText(console, 11), " Dimensions:");
    EXPECT_EQ(rowText(console, 12), "  2 , 2");
    EXPECT_EQ(inksOfRow(console, 11), std::set<int>{15});
    EXPECT_EQ(inksOfRow(console, 12), std::set<int>{15});

    const CreditLines lines = creditLinesOf(thisBuild());
    const struct {
        int row;
        std::string_view text;
        int colour;
    } credits[] = {{20, lines.author, 1}, {21, lines.web, 9}, {22, lines.secondWeb, 11}};
    for (const auto& line : credits) {
        EXPECT_EQ(rowText(console, line.row), " " + std::string(line.text)) << "row " << line.row;
        EXPECT_EQ(inksOfRow(console, line.row), std::set<int>{line.colour}) << "row " << line.row;
    }
    EXPECT_EQ(console.textColour(), 15);

    // The title picture, untouched by the box below it.
    const Pictures pictures = loadPictures();
    const int highest = console.geometry().highestColour;
    for (int y = 99; y <= 120; ++y)
        for (int x = 123; x <= 177; ++x)
            ASSERT_EQ(program.frame().at(x, y),
                      std::min(static_cast<int>(pictures.titlePicture[x - 122][y - 98]), highest))
                << "pixel (" << x << ", " << y << ")";
    EXPECT_EQ(boxMismatch(program.frame(), 2, 2), "");
}

// Only the text rows, the picture and the box are drawn; the rest of the screen is 0.
TEST_P(TitleScreenRun, DrawsNothingElse)
{
    program.device.typeText(menuKey()).typeText("x");
    program.run();
    const Console& console = program.console;
    const int height = console.geometry().cellHeightPx;
    for (int y = 0; y < program.frame().heightPx; ++y) {
        const int row = y / height + 1;
        if (row <= 2 || row == 11 || row == 12 || (row >= 20 && row <= 22) || (y >= 99 && y <= 122))
            continue;
        for (int x = 0; x < program.frame().widthPx; ++x)
            ASSERT_EQ(program.frame().at(x, y), 0) << "pixel (" << x << ", " << y << ")";
    }
}

TEST_P(TitleScreenRun, ChooserBoxAtTheLargestSize)
{
    program.device.typeText(menuKey()).typeText("x");
    for (int i = 0; i < 60; ++i)
        program.device.type(kRight);
    for (int i = 0; i < 25; ++i)
        program.device.type(kDown);
    program.run();
    EXPECT_EQ(boxMismatch(program.frame(), 55, 22), "");
    EXPECT_EQ(rowText(program.console, 12), "  55 , 22");
}

TEST_P(TitleScreenRun, EnterStartsTheEditorWithTheSizeShownLast)
{
    program.device.typeText(menuKey()).typeText("x").type(kRight).type(kEnter);
    program.run();
    // The editor's grid frame for 3 by 2 cells: (20, 20) to (37, 32).
    const Frame& frame = program.frame();
    EXPECT_EQ(frame.at(37, 25), 8);
    EXPECT_EQ(frame.at(37, 32), 8);
    EXPECT_EQ(frame.at(42, 25), 0);
    // The banners share text row 1 with the status line, further right.
    EXPECT_EQ(rowText(program.console, 1).substr(0, 22), "Color: 0 - Pos: 1 , 1 ");
}

// A key typed ahead during the menu is taken by the title screen at once.
TEST_P(TitleScreenRun, KeyTypedAheadDuringTheMenuPassesTheTitleScreen)
{
    program.device.typeAhead({menuKey(), menuKey()});
    program.run();
    EXPECT_EQ(rowText(program.console, 12), "  2 , 2");
    EXPECT_EQ(boxMismatch(program.frame(), 2, 2), "");
}

// Whatever the key that leaves the title screen, the chooser starts at 2 by 2 and waits.
TEST_P(TitleScreenRun, KeyThatLeavesTheTitleScreenNeverReachesTheChooser)
{
    for (const KeyString& key : {kRight, kDown, kLeft, kUp, kEnter}) {
        SCOPED_TRACE(testing::PrintToString(key));
        ScriptedRun run;
        run.device.typeText(menuKey()).type(key);
        run.run();
        EXPECT_EQ(rowText(run.console, 12), "  2 , 2");
        EXPECT_EQ(boxMismatch(run.frame(), 2, 2), "");
        EXPECT_EQ(rowText(run.console, 1), " Use the arrow keys to change the");
    }
}

// A click passes the title screen; the menu before it and the chooser after it ignore
// the mouse.
TEST_P(TitleScreenRun, AClickPassesTheTitleScreenOnly)
{
    program.device.click(100, 100).typeText(menuKey()).click(5, 5).click(150, 130).type(kRight);
    program.run();
    EXPECT_EQ(rowText(program.console, 12), "  3 , 2");
    EXPECT_EQ(boxMismatch(program.frame(), 3, 2), "");
}

TEST_P(TitleScreenRun, MatchesTheGoldenScreen)
{
    if (thisBuild() != BuildKind::Source)
        GTEST_SKIP() << "the golden screen shows a source build's credits; this build's are checked above";
    program.device.typeText(menuKey()).typeText("x");
    program.run();
    const std::string name = GetParam() == ScreenMode::Screen13 ? "title_screen_screen13" : "title_screen_screen12";
    EXPECT_TRUE(test::matchesGolden(test::toRgb(program.frame(), program.console.palette()), name));
}

INSTANTIATE_TEST_SUITE_P(BothModes, TitleScreenRun, ::testing::Values(ScreenMode::Screen13, ScreenMode::Screen12),
                         [](const auto& info) { return info.param == ScreenMode::Screen13 ? "Screen13" : "Screen12"; });

// Each kind of build names what it has, and every line fits from column 2 within the 40
// columns of the smaller text grid.
TEST(TitleScreen, TheCreditsNameWhatEachBuildHas)
{
    const struct {
        BuildKind kind;
        CreditLines lines;
    } cases[] = {
        {BuildKind::Source,
         {"author: sprite-editor@example.org", "web: README.md of the source tree",
          "web: README.md, Your first sprite"}},
        {BuildKind::Package,
         {"author: sprite-editor@example.org", "web: file:/usr/share/doc/sprite-editor", "web: man:sprite-editor(1)"}},
        {BuildKind::Windows,
         {"author: sprite-editor@example.org", "web: README.txt in the program's folder", "web: README.txt, Keys"}},
    };
    for (const auto& c : cases) {
        const CreditLines lines = creditLinesOf(c.kind);
        EXPECT_EQ(lines.author, c.lines.author);
        EXPECT_EQ(lines.web, c.lines.web);
        EXPECT_EQ(lines.secondWeb, c.lines.secondWeb);
        for (const std::string_view line : {lines.author, lines.web, lines.secondWeb})
            EXPECT_LE(line.size(), 39u) << line;
    }
}

// Choosing 1 keeps the screen: the menu text stays until the title screen writes over it.
TEST(TitleScreen, MenuTextStaysUntilTheTitleScreenOverwritesIt)
{
    ScriptedDevice device;
    Console console{device};
    device.typeText("1");
    console.setMode(ScreenMode::Screen13);
    runModeMenu(console);
    EXPECT_EQ(rowText(console, 1), " Select screen mode for sprite:");
    EXPECT_EQ(rowText(console, 3), " 2:-SCREEN 12: 640x480:  16 colors");
    drawTitlePicture(console, loadPictures());
    EXPECT_THROW(showTitleScreen(console), ScriptEnded);
    EXPECT_EQ(rowText(console, 1), " Use the arrow keys to change the");
    EXPECT_EQ(rowText(console, 2), " grid size for the sprite.");
    EXPECT_EQ(rowText(console, 3), "");
}

// The chooser alone, on a blank Screen13, for a list of keys.
struct ChooserCase {
    const char* name;
    std::vector<KeyString> keys;
    int width, height; // the box and readout shown while the chooser waits after the keys
    std::string readout;
};

class GridSizeChooser : public ::testing::TestWithParam<ChooserCase> {};

std::vector<KeyString> repeated(const KeyString& key, int times, std::vector<KeyString> then = {})
{
    std::vector<KeyString> keys(static_cast<std::size_t>(times), key);
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

TEST_P(GridSizeChooser, ShowsTheClampedSize)
{
    const ChooserCase& c = GetParam();
    ScriptedDevice device;
    Console console{device};
    console.setMode(ScreenMode::Screen13);
    console.setTextColour(15);
    for (const KeyString& key : c.keys)
        device.type(key);
    // Enter ends the chooser without drawing anything more.
    device.type(kEnter);
    const auto [width, height] = runGridSizeChooser(console);
    EXPECT_TRUE(device.scriptDone());
    EXPECT_EQ(width, static_cast<float>(c.width));
    EXPECT_EQ(height, static_cast<float>(c.height));
    EXPECT_EQ(boxMismatch(console.frame(), c.width, c.height), "");
    EXPECT_EQ(rowText(console, 12), c.readout);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridSizeChooser,
    ::testing::Values(
        ChooserCase{"Start", {}, 2, 2, "  2 , 2"},
        ChooserCase{"RightAndDownGrow", {kRight, kDown, kDown}, 3, 4, "  3 , 4"},
        ChooserCase{"ShrinkingErasesTheLargerBox", {kRight, kRight, kDown, kDown, kLeft, kUp}, 3, 3, "  3 , 3"},
        ChooserCase{"LeftAndUpAtTwoRedrawTheSameBox", {kLeft, kUp}, 2, 2, "  2 , 2"},
        ChooserCase{"WidthStopsAt55", repeated(kRight, 60), 55, 2, "  55 , 2"},
        ChooserCase{"HeightStopsAt22", repeated(kDown, 30), 2, 22, "  2 , 22"},
        ChooserCase{"FromTheLargestBackDown", repeated(kRight, 60, repeated(kDown, 30, {kLeft, kUp})), 54, 21,
                    "  54 , 21"},
        ChooserCase{"TenBecomesNineWithoutAStaleDigit", repeated(kRight, 8, {kLeft}), 9, 2, "  9 , 2"},
        ChooserCase{
            "OtherKeysChangeNothing", {kRight, kEsc, std::string("s"), keys::extended(keys::Home)}, 3, 2, "  3 , 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridSizeChooserEnd, EnterEndsTheChooserAtTheSizeShownLast)
{
    ScriptedDevice device;
    Console console{device};
    console.setMode(ScreenMode::Screen13);
    device.type(kRight).type(kRight).type(kDown).type(kEnter);
    const auto [width, height] = runGridSizeChooser(console);
    EXPECT_EQ(width, 4.0f);
    EXPECT_EQ(height, 3.0f);
    EXPECT_EQ(boxMismatch(console.frame(), 4, 3), "");
    EXPECT_TRUE(device.scriptDone());
}

} // namespace
} // namespace sprite
