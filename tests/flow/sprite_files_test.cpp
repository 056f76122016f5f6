/*
 * Checks how sprite files are read, joined into sets, and written as BASIC text or PNG pictures,
 * by comparing exact bytes, exit statuses and messages. Whole conversions go through
 * runConversion, while the opening steps are also driven directly and give an OpenResult whose
 * empty refusal means success. Such a result holds sprites not yet tied to a mode, and setInMode
 * turns them into a SpriteSet that can be compared or written again. Expected bytes come from
 * ExportWriter, writePng and writeSheet. Tests that touch files construct a TemporaryDirectory
 * first, because the relative names used afterwards have to land in it.
 */
#include "export/export_writer.h"
#include "export/png_picture.h"
#include "flow/sprite_files.h"
#include "support/child_process.h"
#include "support/exported_text.h"
#include "support/sprite_rows.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <optional>
#include <sstream>
#include <string>

namespace sprite {
namespace {

using test::fileBytes;
using test::TemporaryDirectory;
using test::writeBytes;

// The argument is the bottom row of the sprite; the top row of this helper's text is 5, 0, 12.
// Opened, the text gives the cells of kSavedSprite under the array name pic.
const std::string kSaved = test::exportedThreeByTwo("DATA 255 , 40 , 7 ");

// The tests below expect status 0 for success, 2 when an input is refused and 1 when the output
// cannot be written. On success errors is not compared, only printed to explain an unexpected
// status.
struct Outcome {
    int status;
    std::string errors;
};

// Runs the conversion inside the test process, with a string stream in place of the error output,
// so that messages can be compared to the last newline.
Outcome converted(Conversion conversion)
{
    std::ostringstream errors;
    const int status = runConversion(conversion, errors);
    return {status, errors.str()};
}

// Builds a conversion with a single input; tests that join files push further names onto ins. The
// same scale serves both directions: pixels per cell when a picture is written, and the scale to
// read it at when the input is a picture.
Conversion conversion(std::string in, FileKind inKind, std::string out, FileKind outKind,
                      ScreenMode mode = ScreenMode::Screen13, int scale = 1)
{
    // A mode passed for a BASIC input is dropped here, so it has no effect on such a conversion:
    // the file's own SCREEN line decides.
    Conversion c;
    c.ins = {{std::move(in), inKind}};
    c.out = {std::move(out), outKind};
    // The command line gives a mode only with a picture among the INs.
    if (inKind == FileKind::Png)
        c.pictures.mode = mode;
    c.pictures.scale = scale;
    return c;
}

TEST(Conversion, BasicToPictureAndBackGivesTheSavedBytes)
{
    TemporaryDirectory directory;
    writeBytes("sprite.bas", kSaved);
    // At a scale of 5 the 3 x 2 cells become 15 x 10 pixels, which the checks on the decoded
    // picture confirm.
    EXPECT_EQ(converted(conversion("sprite.bas", FileKind::Basic, "sprite.png", FileKind::Png, ScreenMode::Screen13, 5))
                  .status,
              0);
    const std::string picture = fileBytes("sprite.png");
    const PictureResult read = readPng(picture, 5);
    ASSERT_TRUE(std::holds_alternative<Picture>(read));
    EXPECT_EQ(std::get<Picture>(read).widthPx, 15);
    EXPECT_EQ(std::get<Picture>(read).heightPx, 10);

    // The scale has to be repeated on the way back. Read at 1 instead of 5, the picture would
    // count as a sprite of 15 x 10 cells and the text could not match.
    const Outcome back =
        converted(conversion("sprite.png", FileKind::Png, "again.bas", FileKind::Basic, ScreenMode::Screen13, 5));
    EXPECT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(fileBytes("again.bas"), kSaved);
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"again.bas", "sprite.bas", "sprite.png"}));
}

// The whole screen of each mode, every cell different from its neighbours, keeps its
// bytes through a picture and back, as every smaller sprite does. A picture of 640 x 480
// cells goes back to BASIC in mode 12 untold.
TEST(Conversion, TheLargestSpritesThroughAPictureAndBackGiveTheSameBytes)
{
    TemporaryDirectory directory;
    // Both rounds use the same file names, so the second round also writes over the files of the
    // first.
    for (const ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        const GridSize largest = largestSprite(mode);
        Sprite sprite = Sprite::create(largest.width, largest.height);
        // Colours start at 0, so the count is one more than the highest. The remainder below then
        // covers just the valid colours, and a step right changes it by 7 and a step down by 3,
        // neither of which is a multiple of 16 or 256.
        const int colours = geometryOf(mode).highestColour + 1;
        for (int y = 1; y <= static_cast<int>(largest.height); ++y)
            for (int x = 1; x <= static_cast<int>(largest.width); ++x)
                sprite.setCell(static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>((x * 7 + y * 3) % colours));
        // Taken straight from the sprite in memory, this text is both the input of the first
        // conversion and the expected result of the second.
        const std::string saved = ExportWriter(mode, sprite).text();
        writeBytes("largest.bas", saved);

        ASSERT_EQ(converted(conversion("largest.bas", FileKind::Basic, "largest.png", FileKind::Png)).status, 0);
        EXPECT_EQ(fileBytes("largest.png"), writePng(mode, sprite));
        // The helper fills in a mode for every PNG input, so the Screen12 round has to clear it
        // again to show that the size alone selects the mode. The Screen13 round keeps it, since a
        // picture of 320 x 200 cells fits both modes.
        Conversion back = conversion("largest.png", FileKind::Png, "again.bas", FileKind::Basic, mode);
        if (mode == ScreenMode::Screen12)
            back.pictures.mode.reset();
        const Outcome outcome = converted(back);
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_EQ(fileBytes("again.bas"), saved);
    }
}

TEST(OpenedFile, APictureSavedWithAScaleOpensWithTheSameScale)
{
    TemporaryDirectory directory;
    writeBytes("sprite.bas", kSaved);
    ASSERT_EQ(
        converted(conversion("sprite.bas", FileKind::Basic, "big.png", FileKind::Png, ScreenMode::Screen13, 8)).status,
        0);
    // Takes the scale as a plain argument rather than in PictureOptions. At 8, the 3 x 2 sprite
    // was saved as 24 x 16 pixels.
    const OpenResult loaded = loadSpriteFile("big.png", FileKind::Png, 8);
    ASSERT_EQ(loaded.refusal, "");
    // Comparing the exported text covers the name as well as the cells: a picture opened alone is
    // called pic, which is also the array name in kSaved.
    EXPECT_EQ(ExportWriter(ScreenMode::Screen13, setInMode(loaded.opened, ScreenMode::Screen13)).text(), kSaved);
}

TEST(Conversion, APictureTakesTheModeItIsGiven)
{
    TemporaryDirectory directory;
    Sprite sprite = Sprite::create(2, 2);
    sprite.setCell(1, 1, 40); // bright red (255, 0, 0): 4 in the 16 colours of Screen12
    sprite.setCell(2, 2, 15);
    writeBytes("red.png", writePng(ScreenMode::Screen13, sprite));
    ASSERT_EQ(converted(conversion("red.png", FileKind::Png, "red.bas", FileKind::Basic, ScreenMode::Screen12)).status,
              0);
    // Only the red cell changes its number, from 40 to 4. Colour 15 belongs to the 16 colours that
    // both modes number alike, and the two unpainted cells stay 0.
    Sprite expected = Sprite::create(2, 2);
    expected.setCell(1, 1, 4);
    expected.setCell(2, 2, 15);
    EXPECT_EQ(fileBytes("red.bas"), ExportWriter(ScreenMode::Screen12, expected).text());
}

// The array keeps its name, which names the sprite now.
TEST(Conversion, BasicToBasicRewritesAHandEditedFileInTheProgramsForm)
{
    TemporaryDirectory directory;
    writeBytes("edited.bas", "screen 13\n' the sword\ndata 5,0,12\ndata 255,40,7\ndim sword(3,2)\n");
    // Input and output are the same file, so the input must have been read in full before the
    // output replaces it.
    const Outcome outcome = converted(conversion("edited.bas", FileKind::Basic, "edited.bas", FileKind::Basic));
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    // A set instead of a bare sprite, because the expected text has to carry the array name sword.
    const SpriteSet sword{{"sword", test::spriteOf({{5, 0, 12}, {255, 40, 7}})}};
    EXPECT_EQ(fileBytes("edited.bas"), ExportWriter(ScreenMode::Screen13, sword).text());
}

// Each refused input is converted onto an out.png that already exists, so the test catches an
// output that is opened or emptied before the input has been accepted.
TEST(Conversion, ARefusedOrUnreadableInputWritesNothing)
{
    TemporaryDirectory directory;
    writeBytes("short.bas", test::exportedThreeByTwo("DATA 255 , 40"));
    // BASIC text under a picture's name: the FileKind passed in chooses the reader, so this fails
    // as a PNG instead of being recognised by its content.
    writeBytes("text.png", kSaved);
    // The padding is line ends only, so the sprite itself stays valid and the size is the sole
    // ground for refusal: this file is one byte over the bound, the next one exactly on it.
    writeBytes("large.bas", kSaved + std::string(kMaxSpriteFileBytes + 1 - kSaved.size(), '\n'));
    writeBytes("largest.bas", kSaved + std::string(kMaxSpriteFileBytes - kSaved.size(), '\n'));
    std::filesystem::create_directory("folder.bas");
    // Something that is no file: a pipe with no writer, which would hold a plain open for
    // ever, or a device.
#ifdef _WIN32
    const char* device = "nul.bas";
    const std::set<std::string> made{"folder.bas", "large.bas", "largest.bas", "out.png", "short.bas", "text.png"};
#else
    const char* device = "pipe.bas";
    ASSERT_EQ(::mkfifo(device, 0600), 0);
    // Includes out.png, which is written only below, and nothing that a refused conversion might
    // have left, such as a temporary file.
    const std::set<std::string> made{"folder.bas", "large.bas", "largest.bas", "out.png",
                                     "pipe.bas",   "short.bas", "text.png"};
#endif
    writeBytes("out.png", "the old picture");

    // The reader's own words for a file over its bound.
    const std::string tooLarge =
        std::get<FileRefusal>(readExportedFile(std::string(kMaxSpriteFileBytes + 1, '\n'))).reason;
    // The errors are compared whole, so each entry includes the program's prefix, the file name
    // and the closing newline.
    const struct {
        std::string in;
        FileKind kind;
        std::string errors;
    } cases[] = {
        {"short.bas", FileKind::Basic, "sprite-editor: short.bas:3: the DATA hold 5 values; a 3 x 2 sprite needs 6\n"},
        {"text.png", FileKind::Png, "sprite-editor: text.png: not a PNG picture\n"},
        {"large.bas", FileKind::Basic, "sprite-editor: large.bas: " + tooLarge + "\n"},
        {"missing.bas", FileKind::Basic, "sprite-editor: missing.bas: cannot be read: No such file or directory\n"},
        {"folder.bas", FileKind::Basic, "sprite-editor: folder.bas: cannot be read: Is a directory\n"},
        {device, FileKind::Basic, "sprite-editor: " + std::string(device) + ": cannot be read: not a regular file\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = converted(conversion(c.in, c.kind, "out.png", FileKind::Png));
        EXPECT_EQ(outcome.status, 2) << c.in;
        EXPECT_EQ(outcome.errors, c.errors);
    }
    // Checked once after all the cases, which is enough because a single refused input that
    // touched the output would leave its mark here.
    EXPECT_EQ(fileBytes("out.png"), "the old picture");
    EXPECT_EQ(directory.entries(), made);
    // A file of exactly the bound is still read.
    EXPECT_EQ(converted(conversion("largest.bas", FileKind::Basic, "out.png", FileKind::Png)).status, 0);
}

// The folder in the output name does not exist and is not created for the caller. The input was
// good, so the status is 1 and not 2.
TEST(Conversion, AnOutputThatCannotBeWrittenLeavesNothingBehind)
{
    TemporaryDirectory directory;
    writeBytes("sprite.bas", kSaved);
    const Outcome outcome =
        converted(conversion("sprite.bas", FileKind::Basic, "no-such-folder/sprite.png", FileKind::Png));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors,
              "sprite-editor: no-such-folder/sprite.png: cannot be written: No such file or directory\n");
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"sprite.bas"}));
}

// OUT is a name for the system, not for the editor's save dialog: whatever the system
// takes is written, and nothing else is left beside it.
TEST(Conversion, AnyNameTheSystemTakesIsWritten)
{
    TemporaryDirectory directory;
    writeBytes("sprite.bas", kSaved);
    std::filesystem::create_directory("a.b.c");
    // The names are UTF-8 bytes; the second holds a two-byte character. Several have dots,
    // brackets or separators that a stricter file name check could trip over.
    const std::vector<std::string> names = {
        "ship.v2.png",
        "caf\xc3\xa9.png",
        "a+b.png",
        "x[1].png",
        "p,q;r=s.png",
        "a.b.c/inner.png",
        ".hidden.png",
#ifndef _WIN32
        // A backslash is an ordinary character of a POSIX name.
        "back\\slash.png",
#endif
    };
    // Collects what must lie at the top level of the directory. The folder is listed there itself,
    // while its content is checked separately at the end.
    std::set<std::string> expected{"sprite.bas", "a.b.c"};
    for (const std::string& name : names) {
        const Outcome outcome = converted(conversion("sprite.bas", FileKind::Basic, name, FileKind::Png));
        EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.errors;
        // A PNG file starts with one non-ASCII byte followed by the letters PNG, so the three
        // characters after the first identify it. The path goes through utf8Path because a plain
        // narrow string is not taken as UTF-8 on every system.
        EXPECT_EQ(fileBytes(test::utf8Path(name)).substr(1, 3), "PNG") << name;
        if (name.find('/') == std::string::npos)
            expected.insert(name);
    }
    EXPECT_EQ(directory.entries(), expected);
    EXPECT_EQ(test::TemporaryDirectory::entriesOf("a.b.c"), (std::set<std::string>{"inner.png"}));
}

// The set that the files open as, in the mode they fix, or a failure with the refusal.
SpriteSet openedSet(const std::vector<SpriteFileName>& files, const PictureOptions& options = {},
                    ScreenMode modeMenu = ScreenMode::Screen13)
{
    // The modeMenu argument stands in for the user's choice in the mode menu and counts only when
    // the files and options fix no mode themselves.
    const OpenResult read = openSpriteFiles(files, options);
    if (!read.refusal.empty()) {
        // ADD_FAILURE records the refusal without leaving the function, so the caller goes on with
        // an empty set and its own comparison fails as well.
        ADD_FAILURE() << read.refusal;
        return {};
    }
    return setInMode(read.opened, read.opened.mode.value_or(modeMenu));
}

// Keeps the order of the set, because the tests check which sprite received which number.
std::vector<std::string> namesOf(const SpriteSet& set)
{
    std::vector<std::string> names;
    for (const NamedSprite& named : set)
        names.push_back(named.name);
    return names;
}

// Allows the options to be written inline in the case tables. An empty name or a nullopt means
// that the option was not given.
PictureOptions pictureOptions(std::optional<ScreenMode> mode, int scale = 1, std::string name = {},
                              std::optional<CellSize> cell = std::nullopt)
{
    return PictureOptions{mode, scale, std::move(name), cell};
}

// The cells that kSaved holds. The two have to change together, since tests compare sets opened
// from kSaved with this sprite.
const Sprite kSavedSprite = test::spriteOf({{5, 0, 12}, {255, 40, 7}});

TEST(OpenedFiles, SeveralFilesOpenAsOneSetWhoseTakenNamesAreNumbered)
{
    TemporaryDirectory directory;
    writeBytes("pic.bas", kSaved);
    writeBytes("again.bas", kSaved);
    const Sprite red = test::spriteOf({{40, 0}, {0, 40}});
    writeBytes("12-Walk_left.png", writePng(ScreenMode::Screen13, red));
    writeBytes("pic.png", writePng(ScreenMode::Screen13, red));
    const SpriteFileName picBas{"pic.bas", FileKind::Basic};
    const SpriteFileName againBas{"again.bas", FileKind::Basic};
    const SpriteFileName walkPng{"12-Walk_left.png", FileKind::Png};
    const SpriteFileName picPng{"pic.png", FileKind::Png};

    // Both BASIC files hold an array pic, so the second becomes pic2 whatever its file is called.
    // The first picture's file name loses its leading digits, dash and underscore and gives
    // Walkleft; pic.png finds pic and pic2 taken and becomes pic3.
    const SpriteSet set = openedSet({picBas, againBas, walkPng, picPng});
    EXPECT_EQ(set, (SpriteSet{{"pic", kSavedSprite}, {"pic2", kSavedSprite}, {"Walkleft", red}, {"pic3", red}}));

    // A file of several sprites brings them all; a later file's names take the next
    // numbers free, letter case aside.
    writeBytes("walk.bas", ExportWriter(ScreenMode::Screen13, {{"walk", red}, {"walk2", kSavedSprite}}).text());
    writeBytes("more.bas", ExportWriter(ScreenMode::Screen13, {{"Walk", kSavedSprite}, {"pic", red}}).text());
    EXPECT_EQ(openedSet({{"walk.bas", FileKind::Basic}, {"more.bas", FileKind::Basic}}),
              (SpriteSet{{"walk", red}, {"walk2", kSavedSprite}, {"Walk3", kSavedSprite}, {"pic", red}}));

    // In the last case the given name pic2 goes to the picture, which comes second, so the later
    // BASIC file's pic has to skip it and becomes pic3.
    const struct {
        std::vector<SpriteFileName> files;
        PictureOptions options;
        std::vector<std::string> names;
    } cases[] = {
        // A picture alone is pic, whatever its file's name; among others, its file's name.
        {{walkPng}, {}, {"pic"}},
        {{walkPng, walkPng}, {}, {"Walkleft", "Walkleft2"}},
        {{walkPng}, pictureOptions(std::nullopt, 1, "hero"), {"hero"}},
        {{picBas, walkPng, againBas}, pictureOptions(std::nullopt, 1, "pic2"), {"pic", "pic2", "pic3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(openedSet(c.files, c.options)), c.names) << c.files.size() << " files";
}

TEST(OpenedFiles, TheSpritesOfASetAreOfOneMode)
{
    TemporaryDirectory directory;
    // The colours stay below 16, so the same cells are valid in both modes and keep their numbers
    // when a picture goes from one to the other.
    const Sprite cells = test::spriteOf({{1, 2}, {3, 12}});
    writeBytes("small.bas", ExportWriter(ScreenMode::Screen13, cells).text());
    writeBytes("large.bas", ExportWriter(ScreenMode::Screen12, cells).text());
    writeBytes("cells.png", writePng(ScreenMode::Screen13, cells));
    const SpriteFileName small{"small.bas", FileKind::Basic};
    const SpriteFileName large{"large.bas", FileKind::Basic};
    const SpriteFileName picture{"cells.png", FileKind::Png};

    // The first BASIC file, or --mode if given, sets the mode, and the first file that disagrees
    // is the one named in the refusal. In the second case the pictures around large.bas fix
    // nothing, so small.bas is measured against large.bas.
    const struct {
        std::vector<SpriteFileName> files;
        std::optional<ScreenMode> mode;
        std::string refusal;
    } refused[] = {
        {{small, large},
         std::nullopt,
         "sprite-editor: large.bas: SCREEN 12, but 'small.bas' is SCREEN 13: the sprites of one set are of one mode"},
        {{picture, large, picture, small},
         std::nullopt,
         "sprite-editor: small.bas: SCREEN 13, but 'large.bas' is SCREEN 12: the sprites of one set are of one mode"},
        {{picture, small},
         ScreenMode::Screen12,
         "sprite-editor: small.bas: SCREEN 13, but --mode is 12: the sprites of one set are of one mode"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(openSpriteFiles(c.files, pictureOptions(c.mode)).refusal, c.refusal);

    // A picture takes --mode, else the first .bas file's mode, else none: the menu asks.
    const struct {
        // The field given is the --mode option, and mode is what the result must report. A nullopt
        // result is no refusal: it leaves the choice to the menu, as for two small pictures.
        std::vector<SpriteFileName> files;
        std::optional<ScreenMode> given;
        std::optional<ScreenMode> mode;
    } modes[] = {
        {{picture, large}, std::nullopt, ScreenMode::Screen12},
        {{picture, large}, ScreenMode::Screen12, ScreenMode::Screen12},
        {{picture}, ScreenMode::Screen12, ScreenMode::Screen12},
        {{picture, picture}, std::nullopt, std::nullopt},
        {{small, small}, std::nullopt, ScreenMode::Screen13},
    };
    for (const auto& c : modes) {
        const OpenResult read = openSpriteFiles(c.files, pictureOptions(c.given));
        EXPECT_EQ(read.refusal, "");
        EXPECT_EQ(read.opened.mode, c.mode) << c.files.size() << " files";
    }
    // A picture before the .bas file that fixes the mode is in that mode too, its colours
    // of the 16 keeping their numbers.
    EXPECT_EQ(openedSet({picture, large}), (SpriteSet{{"cells", cells}, {"pic", cells}}));
}

// A sprite larger than mode 13's screen is for mode 12 only: a picture of one opens in
// mode 12 without being told, and a set of mode 13 refuses it with mode 13's sizes.
TEST(OpenedFiles, APictureLargerThanMode13HoldsOpensInMode12)
{
    TemporaryDirectory directory;
    // 400 x 300 exceeds mode 13's 320 x 200 in both directions but fits mode 12. The two painted
    // cells are opposite corners, so a picture cut short on the way would not compare equal.
    Sprite big = Sprite::create(400, 300);
    big.setCell(1, 1, 15);
    big.setCell(400, 300, 9);
    const Sprite cells = test::spriteOf({{1, 2}, {3, 12}});
    writeBytes("big.png", writePng(ScreenMode::Screen12, big));
    // Only boss is too large for mode 13; tile would fit either mode. One such sprite is enough to
    // put the whole sheet in mode 12.
    writeBytes("sheet.png", writeSheet(ScreenMode::Screen12, {{"tile", cells}, {"boss", big}}));
    writeBytes("small.bas", ExportWriter(ScreenMode::Screen13, cells).text());
    writeBytes("large.bas", ExportWriter(ScreenMode::Screen12, cells).text());
    const SpriteFileName bigPng{"big.png", FileKind::Png};
    const SpriteFileName sheetPng{"sheet.png", FileKind::Png};
    const SpriteFileName small{"small.bas", FileKind::Basic};
    const SpriteFileName large{"large.bas", FileKind::Basic};

    // The last entry cuts the picture into cells of its full size, so the rule also has to hold
    // for sprites that come out of a cut.
    const struct {
        std::vector<SpriteFileName> files;
        PictureOptions options;
    } inMode12[] = {
        {{bigPng}, {}},
        {{bigPng, large}, {}},
        {{sheetPng}, {}},
        {{bigPng}, pictureOptions(ScreenMode::Screen12)},
        {{bigPng}, pictureOptions(std::nullopt, 1, "", CellSize{400, 300})},
    };
    for (const auto& c : inMode12) {
        const OpenResult read = openSpriteFiles(c.files, c.options);
        EXPECT_EQ(read.refusal, "") << c.files.front().name;
        EXPECT_EQ(read.opened.mode, ScreenMode::Screen12) << c.files.front().name;
    }
    EXPECT_EQ(openedSet({bigPng}), (SpriteSet{{"pic", big}}));

    const std::string in13 = "2 to 320 cells wide and 2 to 200 high in mode 13";
    // The order of the files decides which one is blamed. After small.bas the picture is refused
    // for its size; the other way round small.bas is refused, with big.png named as the file that
    // needs mode 12. In the last case the sprite is called big1, because cells cut from a picture
    // are numbered.
    const struct {
        std::vector<SpriteFileName> files;
        PictureOptions options;
        std::string refusal;
    } refused[] = {
        {{bigPng},
         pictureOptions(ScreenMode::Screen13),
         "sprite-editor: big.png: the picture is 400 x 300 pixels; a sprite is " + in13 + ", a pixel a cell"},
        {{small, bigPng},
         {},
         "sprite-editor: big.png: the picture is 400 x 300 pixels; a sprite is " + in13 + ", a pixel a cell"},
        {{bigPng, small},
         {},
         "sprite-editor: small.bas: SCREEN 13, but 'big.png' has a sprite of 400 x 300 cells, which only mode 12 "
         "holds: the sprites of one set are of one mode"},
        {{sheetPng},
         pictureOptions(ScreenMode::Screen13),
         "sprite-editor: sheet.png: its sprite boss is 400 x 300 cells, and --mode is 13: a sprite is " + in13},
        {{small, sheetPng},
         {},
         "sprite-editor: sheet.png: its sprite boss is 400 x 300 cells, and 'small.bas' is SCREEN 13: a sprite is " +
             in13},
        {{bigPng},
         pictureOptions(ScreenMode::Screen13, 1, "", CellSize{400, 300}),
         "sprite-editor: big.png: its sprite big1 is 400 x 300 cells, and --mode is 13: a sprite is " + in13},
    };
    for (const auto& c : refused)
        EXPECT_EQ(openSpriteFiles(c.files, c.options).refusal, c.refusal);
}

// A sheet keeps the names and sizes of its sprites; read with the scale it was written
// with, it is the same set, and written again the same bytes.
TEST(Sheet, ASetThroughASheetAndBackIsTheSameSetAndTheSameBytes)
{
    // The sprites are 3 x 2, 2 x 3 and 4 x 2 cells, so the sheet must keep each one's own size and
    // not just a common cell size.
    const SpriteSet set = {
        {"walk1", test::spriteOf({{1, 2, 3}, {4, 5, 6}})},
        {"walk2", test::spriteOf({{7, 8}, {9, 10}, {11, 12}})},
        {"Door", test::spriteOf({{13, 14, 15, 0}, {0, 0, 0, 1}})},
    };
    // The reader is told the scale but not the number of columns, so each layout has to open from
    // the sheet alone. Only the second writing needs the same column count again, to give equal
    // bytes.
    for (const int columns : {0, 1, 2}) {
        const std::string sheet = writeSheet(ScreenMode::Screen12, set, 3, columns);
        // Opens the bytes from memory. The file name passed along serves for messages and naming;
        // no sheet.png exists at this point.
        const OpenResult read = openSpriteBytes({"sheet.png", FileKind::Png}, sheet, pictureOptions(std::nullopt, 3));
        ASSERT_EQ(read.refusal, "") << columns;
        const SpriteSet back = setInMode(read.opened, ScreenMode::Screen12);
        EXPECT_EQ(back, set) << columns;
        EXPECT_EQ(writeSheet(ScreenMode::Screen12, back, 3, columns), sheet) << columns;
    }

    // The same through the command line's conversions.
    TemporaryDirectory directory;
    writeBytes("a.bas", kSaved);
    writeBytes("b.bas", test::exportedThreeByTwo("DATA 1 , 2 , 3 "));
    Conversion toSheet = conversion("a.bas", FileKind::Basic, "sheet.png", FileKind::Png, ScreenMode::Screen13, 2);
    toSheet.ins.push_back({"b.bas", FileKind::Basic});
    toSheet.columns = 1;
    EXPECT_EQ(converted(toSheet).status, 0);
    Conversion toSheetAgain =
        conversion("sheet.png", FileKind::Png, "again.png", FileKind::Png, ScreenMode::Screen13, 2);
    // The column count is not taken over from the input sheet here; it is set again so that the
    // second sheet has the same layout and can match byte for byte.
    toSheetAgain.columns = 1;
    const Outcome again = converted(toSheetAgain);
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(fileBytes("again.png"), fileBytes("sheet.png"));
    const Outcome toBasic =
        converted(conversion("sheet.png", FileKind::Png, "set.bas", FileKind::Basic, ScreenMode::Screen13, 2));
    EXPECT_EQ(toBasic.status, 0) << toBasic.errors;
    // Both input files call their array pic, so the second sprite was numbered when the sheet was
    // made, and the sheet carried the name pic2 on to the BASIC file.
    const SpriteSet joined = {{"pic", kSavedSprite}, {"pic2", test::spriteOf({{5, 0, 12}, {1, 2, 3}})}};
    EXPECT_EQ(fileBytes("set.bas"), ExportWriter(ScreenMode::Screen13, joined).text());
    // Read at another scale, the text does not fit the picture.
    const Outcome wrongScale = converted(conversion("sheet.png", FileKind::Png, "x.bas", FileKind::Basic));
    // The sheet is one column of two 3 x 2 sprites at a scale of 2, so 6 x 8 pixels. Read at a
    // scale of 1, a cell is 3 x 2 pixels, which makes 4 rows of 2 cells, while two sprites fill
    // only one such row.
    EXPECT_EQ(wrongScale.status, 2);
    EXPECT_EQ(wrongScale.errors, "sprite-editor: sheet.png: the picture is 4 rows of 2 cells, and the 2 sprites of "
                                 "its 'sprite-editor set' text fill 1\n");
}

TEST(Sheet, AThousandSpritesOf16By16FitOneSheet)
{
    SpriteSet set;
    // Each frame's colours are shifted by 7 from those of the frame before, so frames swapped or
    // read from a neighbouring place would not compare equal.
    for (int i = 0; i < 1000; ++i) {
        Sprite sprite = Sprite::create(16, 16);
        for (int y = 1; y <= 16; ++y)
            for (int x = 1; x <= 16; ++x)
                sprite.setCell(static_cast<float>(x), static_cast<float>(y), static_cast<float>((i * 7 + x * y) % 256));
        set.push_back({"frame" + std::to_string(i + 1), std::move(sprite)});
    }
    // With 40 columns the 1000 sprites take 25 rows, or 640 x 400 pixels. At a scale of 4 that
    // grows to 2560 x 1600 = 4096000 pixels, just under the 4194304 allowed for a sheet.
    for (const int scale : {1, 4}) {
        const std::string sheet = writeSheet(ScreenMode::Screen13, set, scale, 40);
        EXPECT_LE(sheet.size(), kMaxPictureFileBytes) << scale;
        const OpenResult read =
            openSpriteBytes({"frames.png", FileKind::Png}, sheet, pictureOptions(std::nullopt, scale));
        ASSERT_EQ(read.refusal, "") << scale;
        EXPECT_EQ(setInMode(read.opened, ScreenMode::Screen13), set) << scale;
    }
}

TEST(Sheet, ASheetLargerThanTheProgramReadsIsNotWritten)
{
    TemporaryDirectory directory;
    // At a scale of 64 one sprite is 3520 x 1408 pixels, about 4.96 million. Two side by side make
    // 7040 x 1408, over the bound for a sheet, while one alone exceeds that bound too but stays
    // within the larger one for a single sprite.
    const std::string largest = ExportWriter(ScreenMode::Screen13, Sprite::create(55, 22)).text();
    writeBytes("a.bas", largest);
    writeBytes("b.bas", largest);
    writeBytes("out.png", "the old picture");
    Conversion both = conversion("a.bas", FileKind::Basic, "out.png", FileKind::Png, ScreenMode::Screen13, 64);
    both.ins.push_back({"b.bas", FileKind::Basic});
    const Outcome outcome = converted(both);
    // The inputs were read without trouble, so this counts as a failed output, with status 1, and
    // the file already there must survive.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "sprite-editor: out.png: cannot be written: the sheet would be 7040 x 1408 pixels, "
                              "more than the 4194304 pixels a sheet may have\n");
    EXPECT_EQ(fileBytes("out.png"), "the old picture");
    // One sprite alone is one sprite's picture, whose bounds are its own.
    EXPECT_EQ(
        converted(conversion("a.bas", FileKind::Basic, "out.png", FileKind::Png, ScreenMode::Screen13, 64)).status, 0);

    // They are 8 Mi pixels: the largest sprite at a scale of 4, not of 6.
    writeBytes("screen.bas", ExportWriter(ScreenMode::Screen12, Sprite::create(640, 480)).text());
    // The conversion just before this succeeded and replaced out.png, so the old content is put
    // back for the next check.
    writeBytes("out.png", "the old picture");
    const Outcome tooLarge =
        converted(conversion("screen.bas", FileKind::Basic, "out.png", FileKind::Png, ScreenMode::Screen12, 6));
    EXPECT_EQ(tooLarge.status, 1);
    EXPECT_EQ(tooLarge.errors, "sprite-editor: out.png: cannot be written: the picture would be 3840 x 2880 pixels, "
                               "more than the 8388608 pixels a picture of one sprite may have\n");
    EXPECT_EQ(fileBytes("out.png"), "the old picture");
    // 2560 x 1920 is 4915200 pixels and within the bound, whereas a scale of 6 gave 3840 x 2880 =
    // 11059200. The picture must then also open again, so that what may be written can also be
    // read.
    EXPECT_EQ(
        converted(conversion("screen.bas", FileKind::Basic, "out.png", FileKind::Png, ScreenMode::Screen12, 4)).status,
        0);
    EXPECT_EQ(loadSpriteFile("out.png", FileKind::Png, 4).refusal, "");
}

TEST(CellSheet, ThePictureIsCutIntoNumberedCellsWithoutTheBlankOnesAtTheEnd)
{
    // Cells of 2 x 2, four a row: the third and fifth hold colours, the second is blank
    // between them, the last three are blank at the end.
    const Sprite picture = test::spriteOf({
        {0, 0, 0, 0, 9, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 4, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
    });
    // The 8 x 4 cells become 24 x 12 pixels at this scale; the refusals at the end of the test
    // quote that size.
    const std::string bytes = writePng(ScreenMode::Screen13, picture, 3);
    const CellSize cell{2, 2};
    const Sprite blank = Sprite::create(2, 2);
    const Sprite third = test::spriteOf({{9, 0}, {0, 0}});
    const Sprite fifth = test::spriteOf({{0, 4}, {0, 0}});

    // Of the eight cells, the three blank ones after the fifth are dropped. The blank second and
    // fourth remain, so a cell's number still tells its place in the picture.
    const OpenResult walk =
        openSpriteBytes({"walk.png", FileKind::Png}, bytes, pictureOptions(std::nullopt, 3, "", cell));
    ASSERT_EQ(walk.refusal, "");
    EXPECT_EQ(setInMode(walk.opened, ScreenMode::Screen13),
              (SpriteSet{{"walk1", blank}, {"walk2", blank}, {"walk3", third}, {"walk4", blank}, {"walk5", fifth}}));
    // A given name replaces the part taken from the file name, and the numbers are still added.
    const OpenResult hero =
        openSpriteBytes({"walk.png", FileKind::Png}, bytes, pictureOptions(std::nullopt, 3, "hero", cell));
    EXPECT_EQ(namesOf(setInMode(hero.opened, ScreenMode::Screen13)),
              (std::vector<std::string>{"hero1", "hero2", "hero3", "hero4", "hero5"}));

    // A picture of blank cells only keeps its first; --cell wins over a sheet's own text.
    const OpenResult empty = openSpriteBytes({"empty.png", FileKind::Png}, writePng(ScreenMode::Screen13, blank),
                                             pictureOptions(std::nullopt, 1, "", cell));
    EXPECT_EQ(setInMode(empty.opened, ScreenMode::Screen12), (SpriteSet{{"empty1", blank}}));
    // The sheet's text names its sprites a and b. Cut by cell size, they are called ab1 and ab2
    // after the file instead, which shows that the text was not used.
    const std::string sheet = writeSheet(ScreenMode::Screen13, {{"a", third}, {"b", fifth}});
    const OpenResult cut =
        openSpriteBytes({"ab.png", FileKind::Png}, sheet, pictureOptions(std::nullopt, 1, "", CellSize{2, 2}));
    EXPECT_EQ(setInMode(cut.opened, ScreenMode::Screen13), (SpriteSet{{"ab1", third}, {"ab2", fifth}}));

    // In both cases the width is what fails: 24 is no multiple of 9 or of 5, while the height of
    // 12 divides by 6 and by 4. The note on cells and scale appears only when the scale is not 1.
    const struct {
        int scale;
        CellSize cell;
        std::string refusal;
    } refused[] = {
        {3,
         {3, 2},
         "sprite-editor: walk.png: the picture is 24 x 12 pixels, not whole cells of 9 x 6 pixels (3 x 2 "
         "cells at a scale of 3)"},
        {1, {5, 4}, "sprite-editor: walk.png: the picture is 24 x 12 pixels, not whole cells of 5 x 4 pixels"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(openSpriteBytes({"walk.png", FileKind::Png}, bytes, pictureOptions(std::nullopt, c.scale, "", c.cell))
                      .refusal,
                  c.refusal);
}

#ifndef _WIN32
// Runs the conversion in a child process as the user nobody, so that permissions count
// even when the tests run as root.
Outcome convertedAsNobody(const Conversion& c)
{
    // Carries the error text from the child to the parent, since a stream filled in the child's
    // memory is not seen by the parent. The status travels as the exit code.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {-1, "no pipe"};
    // The child leaves through _exit on every path, so it never returns into the test framework
    // and does not flush output buffers copied from the parent. Codes 98 and 99 stand apart from
    // the statuses 0, 1 and 2 that the tests expect of a conversion.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group has to change first: once the user is no longer root, setgid would be refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        std::ostringstream errors;
        const int status = runConversion(c, errors);
        const std::string text = errors.str();
        if (::write(pipeFds[1], text.data(), text.size()) < 0)
            ::_exit(98);
        ::_exit(status);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[256];
    // Reads until the child's end of the pipe is closed, which can be seen only because the parent
    // has closed its own copy of the write end. Waiting for the child comes after this, as a child
    // blocked on a full pipe would never exit.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and is reported as -1, which matches none of the
    // expected statuses.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(Conversion, POSIX_ONLY_AFileTheUserMayNotReadIsRefusedWithTheHostsReason)
{
    TemporaryDirectory directory;
    // The directory must let nobody in; the file must not let nobody read it.
    std::filesystem::permissions(directory.path(), std::filesystem::perms::all);
    writeBytes("private.bas", kSaved);
    ASSERT_EQ(::chmod("private.bas", 0600), 0);
    const Outcome outcome =
        convertedAsNobody(conversion(directory.path() / "private.bas", FileKind::Basic, "out.png", FileKind::Png));
    // Changing to another user normally takes root, so an ordinary test run ends here as skipped,
    // not failed.
    if (outcome.status == 99)
        GTEST_SKIP() << "cannot become the user nobody here";
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors, "sprite-editor: " + (directory.path() / "private.bas").string() +
                                  ": cannot be read: Permission denied\n");
}

#endif

// A read-only file stops an ordinary user on both hosts, and a directory that takes no
// new file one on POSIX; either way the message is the system's.
TEST(Conversion, AnOutputTheUserMayNotWriteIsRefusedInTheSystemsWords)
{
    TemporaryDirectory directory;
    // With the directory open to everyone, the file's own mode is the only obstacle for kept.png.
    // POSIX lets a rename replace a read-only file in a writable directory, so an output that
    // relied on the rename alone to refuse would fail this test.
    std::filesystem::permissions(directory.path(), std::filesystem::perms::all);
    writeBytes("sprite.bas", kSaved);
    writeBytes("kept.png", "the old picture");
    std::filesystem::permissions("kept.png", std::filesystem::perms(0444));
    std::vector<std::string> outs{"kept.png"};
    std::set<std::string> entries{"kept.png", "sprite.bas"};
#ifndef _WIN32
    entries.insert("shut");
    std::filesystem::create_directory("shut");
    // Without write permission on the folder no new entry can be made in it, although it can still
    // be listed and entered.
    std::filesystem::permissions("shut", std::filesystem::perms(0555));
    outs.push_back("shut/new.png");
#endif
    // Permission bits do not stop root, so the conversions must run with an ordinary user's rights
    // for the refusals to occur. The helper's result is checked as well, as the expectations sit
    // inside the function passed to it.
    EXPECT_TRUE(test::asOrdinaryUser(directory.path(), [&] {
        for (const std::string& out : outs) {
            const Outcome outcome = converted(conversion("sprite.bas", FileKind::Basic, out, FileKind::Png));
            EXPECT_EQ(outcome.status, 1) << out;
            EXPECT_EQ(outcome.errors, "sprite-editor: " + out + ": cannot be written: Permission denied\n");
        }
    }));
    EXPECT_EQ(fileBytes("kept.png"), "the old picture");
    EXPECT_EQ(directory.entries(), entries);
    // The folder exists only where the POSIX part above made it, and the set of expected entries
    // tells whether it did.
    if (entries.count("shut")) {
        EXPECT_TRUE(std::filesystem::is_empty("shut"));
    }
    // Windows does not delete a read-only file, so write permission is restored before the
    // temporary directory goes out of scope.
    std::filesystem::permissions("kept.png", std::filesystem::perms(0644));
}

} // namespace
} // namespace sprite
