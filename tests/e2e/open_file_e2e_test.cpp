/*
 * Starts the real program with files, a picture or options on its command line and compares its
 * window, pixel by pixel, with a screen made in-process. Each window test first builds the bytes
 * of a sprite, has expectedScreen run the editor on a scripted device with the same input, and
 * only then opens an XSession and waits until its frame matches. Keys sent to the session follow a
 * frame that shows it is ready for them. The last test needs no window: it compares exit status,
 * standard output and standard error for a table of command lines.
 */
#include "console/console.h"
#include "console/scripted_device.h"
#include "e2e/screen_check.h"
#include "e2e/x_session.h"
#include "export/export_writer.h"
#include "export/png_picture.h"
#include "flow/command_line.h"
#include "flow/run_sequence.h"
#include "flow/sprite_files.h"
#include "support/exported_text.h"
#include "support/screen_text.h"
#include "support/sprite_rows.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace sprite::test {
namespace {

// A 5 x 3 sprite with a different colour in every cell, 0 and the look-alike blacks and
// whites among them.
Sprite paintedSprite()
{
    // Coordinates elsewhere count from these rows: cell (2, 1) holds 16, (5, 1) holds 40 and (3,
    // 3) holds 200. Changing a value here breaks the pixel checks in the first test.
    return test::spriteOf({
        {0, 16, 15, 31, 40},
        {248, 1, 2, 3, 255},
        {4, 100, 200, 7, 8},
    });
}

// What the program shows for the file, made by the same program on the scripted device,
// after the keys.
RgbImage expectedScreen(const OpenedFiles& files, std::initializer_list<KeyString> keys = {})
{
    // The device must outlive the console, which reads its keys and draws through it.
    ScriptedDevice device;
    // The keys are queued before the editor starts, so a picture's mode menu already has its
    // answer when it asks.
    for (const KeyString& key : keys)
        device.type(key);
    Console console(device);
    // An empty result is demanded, so a run that ends with a status of its own is reported here
    // and not only as a strange picture.
    EXPECT_EQ(runUntilItWaits([&] { return runSpriteEditor(console, files); }), std::nullopt);
    return toRgb(console.frame(), console.palette());
}

// For a BASIC file no keys are needed, because the file itself settles the screen mode. The name
// given here only labels the bytes; nothing is read from disk.
RgbImage expectedScreen(const std::string& fileBytes)
{
    return expectedScreen(openSpriteBytes({"painted.bas", FileKind::Basic}, fileBytes).opened);
}

std::string screenMismatch(const RgbImage& actual, const RgbImage& expected)
{
    // The loops run over the expected size, so the actual frame must be at least that large;
    // callers ask waitForFrame for the same size. Only the first differing pixel is named, row by
    // row from the top, and an empty string means a match.
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (!(actual.at(x, y) == expected.at(x, y)))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    return {};
}

ino_t inodeOf(const std::filesystem::path& path)
{
    struct stat status {};
    // A path that stat cannot read gives 0 instead of failing the test.
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(OpenFileE2e, APaintedFileOpensWithItsCellsAndAQuickSaveWritesTheSameBytes)
{
    const std::string painted = ExportWriter(ScreenMode::Screen13, paintedSprite()).text();
    const RgbImage expected = expectedScreen(painted);
    // The screen made in-process is itself checked where it matters: the status line,
    // a cell of colour 16 that is black inside and grey on its lines, its preview pixel.
    ASSERT_EQ(textMismatch(expected, 1, 1, "Color: 0 - Pos: 1 , 1 ", 15, 0, 8), "");
    // A cell's inside starts at 23 + 5 * (column - 1) across and 23 + 5 * (row - 1) down, so (28,
    // 23) lies in cell (2, 1). The preview has one pixel per cell from (236, 169): (240, 169) is
    // cell (5, 1) and (238, 171) is cell (3, 3).
    ASSERT_TRUE(expected.at(28, 23) == vgaColour(16));
    ASSERT_TRUE(expected.at(31, 23) == vgaColour(8));
    ASSERT_TRUE(expected.at(240, 169) == vgaColour(40));
    ASSERT_TRUE(expected.at(238, 171) == vgaColour(200));

    XSession session(SessionOptions{.arguments = {"painted.bas"}, .files = {{"painted.bas", painted}}});
    ASSERT_TRUE(session.waitForFrame(
        320, 200, [&](const RgbImage& frame) { return screenMismatch(frame, expected); }, "open_file_painted"));

    const std::filesystem::path file = session.workDir() / "painted.bas";
    // Taken before the save keys go out. The saved bytes equal the old ones, so the content alone
    // could not show that a save took place.
    const ino_t before = inodeOf(file);
    session.type("s");
    ASSERT_TRUE(session.waitForFrame(
        320, 200, [](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Filename: ", 15, 0, 8); },
        "open_file_quick_prompt"));
    session.type("painted.bas");
    session.key({"Return"});
    // The save replaces the file with a new one, so its inode changes.
    EXPECT_TRUE(pollUntil([&] { return inodeOf(file) != before; })) << "the quick save did not replace the file";
    EXPECT_EQ(fileBytes(file), painted);

    session.key({"Escape"});
    ASSERT_TRUE(session.waitForFrame(
        320, 200, [](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Save file? (y/n/c) ", 15, 0, 8); },
        "open_file_question"));
    // The sprite is already saved under its own name, so the answer is no and the program must
    // still end with status 0.
    session.type("n");
    session.key({"Return"});
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << session.output();
}

TEST(OpenFileE2e, AFileOfThe16ColourModeOpensInThatMode)
{
    // Every colour used is below 16, as the 16-colour mode needs.
    Sprite sprite = Sprite::create(3, 2);
    sprite.setCell(1, 1, 15);
    sprite.setCell(2, 1, 9);
    sprite.setCell(3, 2, 12);
    const std::string painted = ExportWriter(ScreenMode::Screen12, sprite).text();
    const RgbImage expected = expectedScreen(painted);
    ASSERT_EQ(expected.width, 640);
    // Pixel (33, 28) is two cells right and one down from (23, 23), so it shows cell (3, 2), set
    // to 12 above. This proves the expected screen holds the sprite before the window is measured
    // against it.
    ASSERT_TRUE(expected.at(33, 28) == vgaColour(12));

    XSession session(SessionOptions{.arguments = {"painted12.bas"}, .files = {{"painted12.bas", painted}}});
    ASSERT_TRUE(session.waitForFrame(
        640, 480, [&](const RgbImage& frame) { return screenMismatch(frame, expected); }, "open_file_screen12"));
}

TEST(OpenFileE2e, APictureShowsTheModeMenuFirst)
{
    const std::string picture = writePng(ScreenMode::Screen13, paintedSprite());
    // The picture is written with mode 13 but opened with key 2, so the width of 640 shows that
    // the menu's answer, not the picture, chooses the mode.
    const RgbImage expected = expectedScreen(openSpriteBytes({"hero.PNG", FileKind::Png}, picture).opened, {"2"});
    ASSERT_EQ(expected.width, 640);

    XSession session(SessionOptions{.arguments = {"hero.PNG"}, .files = {{"hero.PNG", picture}}});
    ASSERT_TRUE(session.waitForFrame(
        320, 200,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 2, "Select screen mode for sprite:", 15, 0, 8); },
        "open_picture_menu"));
    session.type("2");
    ASSERT_TRUE(session.waitForFrame(
        640, 480, [&](const RgbImage& frame) { return screenMismatch(frame, expected); }, "open_picture_screen12"));
}

// Without --scale the 20 x 12 picture would open as a sprite of 20 x 12 cells.
TEST(OpenFileE2e, APictureSavedWithAScaleOpensWithTheSameScale)
{
    const std::string big = writePng(ScreenMode::Screen13, paintedSprite(), 4);
    // The expected screen comes from the same sprite written without a scale. A match therefore
    // means that each 4 x 4 block of the big picture became one cell, giving 5 x 3 cells again.
    const RgbImage expected = expectedScreen(
        openSpriteBytes({"big.png", FileKind::Png}, writePng(ScreenMode::Screen13, paintedSprite())).opened, {"1"});

    XSession session(SessionOptions{.arguments = {"--scale", "4", "big.png"}, .files = {{"big.png", big}}});
    ASSERT_TRUE(session.waitForFrame(
        320, 200,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 2, "Select screen mode for sprite:", 15, 0, 8); },
        "open_scaled_picture_menu"));
    session.type("1");
    ASSERT_TRUE(session.waitForFrame(
        320, 200, [&](const RgbImage& frame) { return screenMismatch(frame, expected); }, "open_scaled_picture"));
}

// --new opens the window of its mode on the screen of a blank sprite as a file of one
// would open it.
TEST(OpenFileE2e, NewStartsTheEditorOnABlankSpriteAsLargeAsTheScreen)
{
    const RgbImage expected = expectedScreen(blankSprite({ScreenMode::Screen12, {640, 480}, ""}));
    // Guards the frame size written out below: a narrower expected screen would mean that the mode
    // was not taken over.
    ASSERT_EQ(expected.width, 640);

    XSession session(SessionOptions{.arguments = {"--new", "640x480", "--mode", "12"}});
    ASSERT_TRUE(session.waitForFrame(
        640, 480, [&](const RgbImage& frame) { return screenMismatch(frame, expected); }, "new_blank_screen12"));
    session.key({"Escape"});
    session.type("n");
    session.key({"Return"});
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << session.output();
}

// Windows ends the lines of standard output and error with CR LF; the texts are the same.
std::string withLineFeeds(std::string text)
{
    // Only the CR is erased, so the search goes on at the LF that moved into its place: "a\r\nb"
    // becomes "a\nb" with the search resuming at 1. A CR without an LF after it stays.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

TEST(OpenFileE2e, HelpVersionAWrongCommandLineAndABadFileOpenNoWindow)
{
    const std::string painted = ExportWriter(ScreenMode::Screen13, paintedSprite()).text();
    // bad.bas is one value short, 5 where 3 x 2 cells need 6, and painted12.bas is valid but of
    // the other mode, so it fails only when it is opened together with painted.bas.
    const WorkFiles files = {{"painted.bas", painted},
                             {"bad.bas", exportedThreeByTwo("DATA 255 , 40")},
                             {"painted12.bas", ExportWriter(ScreenMode::Screen12, spriteOf({{1, 2}, {3, 4}})).text()}};
    // Cases with status 0 expect no errors, and those with status 2 expect no output. The hint to
    // try --help follows mistakes in the options themselves, not files that are missing, damaged
    // or of mixed modes. In the last case 321 is one above the widest size while 200 is just
    // allowed, and with no --mode given the limits are those of mode 13.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string errors;
    } cases[] = {
        {{"--help"}, 0, usageText(), ""},
        {{"--version"}, 0, versionText(), ""},
        {{"--bogus"}, 2, "", "sprite-editor: unknown option '--bogus'\nTry 'sprite-editor --help'.\n"},
        {{"--convert", "painted.bas"},
         2,
         "",
         "sprite-editor: --convert needs IN and OUT, not 1 file\nTry 'sprite-editor --help'.\n"},
        {{"bad.bas"}, 2, "", "sprite-editor: bad.bas:3: the DATA hold 5 values; a 3 x 2 sprite needs 6\n"},
        {{"missing.png"}, 2, "", "sprite-editor: missing.png: cannot be read: No such file or directory\n"},
        {{"--convert", "painted.bas", "painted.png", "--scale", "4"}, 0, "", ""},
        {{"painted.bas", "painted12.bas"},
         2,
         "",
         "sprite-editor: painted12.bas: SCREEN 12, but 'painted.bas' is SCREEN 13: the sprites of one set are of one "
         "mode\n"},
        {{"--convert", "painted.bas", "painted.bas", "sheet.png", "--columns", "1"}, 0, "", ""},
        {{"--new", "321x200"},
         2,
         "",
         "sprite-editor: --new must be WxH, a sprite's size of 2 to 320 cells wide and 2 to 200 high in mode 13, not "
         "'321x200'\nTry 'sprite-editor --help'.\n"},
    };
    for (const auto& c : cases) {
        const WindowlessRun run = runWithoutWindow(c.arguments, files);
        EXPECT_EQ(run.status, c.status) << c.arguments[0];
        EXPECT_EQ(withLineFeeds(run.out), c.out) << c.arguments[0];
        EXPECT_EQ(withLineFeeds(run.errors), c.errors) << c.arguments[0];
        // Checked for successful runs too: a conversion must finish without ever making a window.
        EXPECT_EQ(run.windowsMade, 0) << c.arguments[0];
    }
}

} // namespace
} // namespace sprite::test
