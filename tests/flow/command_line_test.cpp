/*
 * Runs argument lists through the command line parser and checks the action it picks, the files
 * and options it collects and the exact text of its refusals. Most tests are tables: a row's
 * arguments go to parsed(), which lays them out as main() would receive them, and the fields of
 * the returned CommandLine are compared with the row's expected values, for which pictures()
 * builds the picture options. The last test instead searches the usage text and the manual page
 * for option names, so that the two cannot drift apart. The tests share no state, so they can run
 * in any order.
 */
#include "flow/command_line.h"

#include "editor/sprite_names.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace sprite {
namespace {

using Action = CommandLine::Action;

// Takes the arguments by value because it adds the program name and hands out writable pointers
// into the strings. Those pointers die when the function returns, so a CommandLine must not hold
// on to them.
CommandLine parsed(std::vector<std::string> arguments)
{
    // The program name takes index 0, as in main(). It has to go in before the pointers are taken,
    // since inserting moves the strings and would leave earlier pointers dangling.
    arguments.insert(arguments.begin(), "sprite-editor");
    std::vector<char*> argv;
    // The loop variable is a reference so that data() points into the vector's own strings; with a
    // copy the pointers would dangle after each pass. It is not const because argv needs char*.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // C and C++ promise a null pointer at argv[argc]. It is left out of the count, which comes
    // from arguments: for {"--help"} argc is 2 while argv holds three entries.
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLine, NoArgumentsRunTheEditorAsAlways)
{
    // The empty braces make an empty vector, so the parser gets just the program name and an argc
    // of 1.
    EXPECT_EQ(parsed({}).action, Action::RunEditor);
    // "--" only ends the options: nothing follows, so there is nothing to open.
    EXPECT_EQ(parsed({"--"}).action, Action::RunEditor);
}

// The kind follows from the end of the name without regard to case, while the name itself must
// come back unchanged: "SWORD.BAS" is Basic and keeps its capitals.
TEST(CommandLine, OneFileIsOpenedWhateverTheCaseOfItsExtension)
{
    // The row with "dir.v2/" has a dot in its directory and hyphens in its file name; neither may
    // be mistaken for the extension or for an option.
    const struct {
        const char* name;
        FileKind kind;
    } cases[] = {
        {"sword.bas", FileKind::Basic},
        {"SWORD.BAS", FileKind::Basic},
        {"dir.v2/sprite-recovered-20261223-154501.bas", FileKind::Basic},
        {"hero.PNG", FileKind::Png},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed({c.name});
        EXPECT_EQ(line.action, Action::OpenFiles) << c.name;
        EXPECT_EQ(line.files, (std::vector<SpriteFileName>{{c.name, c.kind}})) << c.name;
        // With no options given, the picture options must equal a default-constructed
        // PictureOptions.
        EXPECT_EQ(line.pictures, PictureOptions{}) << c.name;
    }
    // "--" ends the options, so a file whose name starts with "-" can be opened.
    EXPECT_EQ(parsed({"--", "--odd.bas"}).files, (std::vector<SpriteFileName>{{"--odd.bas", FileKind::Basic}}));
}

// The options for pictures, with the files they concern, in any order.
PictureOptions pictures(std::optional<ScreenMode> mode, int scale = 1, std::string name = {},
                        std::optional<CellSize> cell = std::nullopt)
{
    // The default arguments are the values expected when an option is absent: scale 1, an empty
    // name and no cell size. The mode has no default, so each row says whether it was given;
    // nullopt means no --mode.
    return PictureOptions{mode, scale, std::move(name), cell};
}

// Files must come back in the order typed, with duplicates kept, wherever the options stand among
// them. For example "a.bas --mode=13 walk.png" gives a and walk in that order, with Screen13 in
// the one PictureOptions of the whole command line.
TEST(CommandLine, SeveralFilesOpenAsOneSetAndTheOptionsGoWithTheirPictures)
{
    const SpriteFileName a{"a.bas", FileKind::Basic};
    const SpriteFileName walk{"walk.png", FileKind::Png};
    const SpriteFileName b{"B.BAS", FileKind::Basic};
    // The rows mix both ways of giving a value, "--mode 12" as two arguments and "--mode=13" as
    // one, so that both stay accepted.
    const struct {
        std::vector<std::string> arguments;
        std::vector<SpriteFileName> files;
        PictureOptions expected;
    } cases[] = {
        {{"a.bas", "walk.png", "B.BAS"}, {a, walk, b}, pictures(std::nullopt)},
        {{"a.bas", "a.bas"}, {a, a}, pictures(std::nullopt)},
        {{"--mode", "12", "walk.png"}, {walk}, pictures(ScreenMode::Screen12)},
        {{"a.bas", "--mode=13", "walk.png"}, {a, walk}, pictures(ScreenMode::Screen13)},
        {{"--name", "hero", "walk.png"}, {walk}, pictures(std::nullopt, 1, "hero")},
        {{"a.bas", "walk.png", "--name", "Hero2"}, {a, walk}, pictures(std::nullopt, 1, "Hero2")},
        {{"--cell", "16x8", "--scale", "4", "walk.png"}, {walk}, pictures(std::nullopt, 4, "", CellSize{16, 8})},
        {{"--cell=2x2", "walk.png", "a.bas"}, {walk, a}, pictures(std::nullopt, 1, "", CellSize{2, 2})},
        {{"--cell", "55x22", "--name", "walk", "walk.png"},
         {walk},
         pictures(std::nullopt, 1, "walk", CellSize{55, 22})},
        // Cells as large as a mode's screen; without --mode, as mode 12's.
        {{"--cell", "640x480", "walk.png"}, {walk}, pictures(std::nullopt, 1, "", CellSize{640, 480})},
        {{"--cell", "320x200", "--mode", "13", "walk.png"},
         {walk},
         pictures(ScreenMode::Screen13, 1, "", CellSize{320, 200})},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        // Stops the test if the action is wrong, since the files and options would then mean
        // little. The parser's error is printed too, so an unexpected refusal shows its reason.
        ASSERT_EQ(line.action, Action::OpenFiles) << c.arguments[0] << ": " << line.error;
        EXPECT_EQ(line.files, c.files) << c.arguments[0];
        EXPECT_EQ(line.pictures, c.expected) << c.arguments[0];
    }
}

// A conversion takes the last file name as OUT and the ones before it as INs, in order and with
// duplicates. The option --convert is a switch without a value, so other options may stand before
// it or between it and the names.
TEST(CommandLine, ConvertTakesInsOutAndTheOptionsInAnyOrder)
{
    const SpriteFileName aBas{"a.bas", FileKind::Basic};
    const SpriteFileName pPng{"p.png", FileKind::Png};
    const SpriteFileName pBas{"p.bas", FileKind::Basic};
    // An expected Conversion lists ins, out, pictures and columns. A columns value of 0 means that
    // --columns was not given; it cannot be confused with a typed value, because a typed 0 is
    // refused. The row with --scale=64 tests the upper limit, whose neighbour 65 is among the
    // refusals.
    const struct {
        std::vector<std::string> arguments;
        Conversion expected;
    } cases[] = {
        {{"--convert", "a.bas", "a.png"}, {{aBas}, {"a.png", FileKind::Png}, pictures(std::nullopt), 0}},
        {{"--convert", "a.bas", "b.png", "--scale", "8"},
         {{aBas}, {"b.png", FileKind::Png}, pictures(std::nullopt, 8), 0}},
        {{"--mode", "12", "--convert", "p.png", "p.bas"}, {{pPng}, pBas, pictures(ScreenMode::Screen12), 0}},
        {{"--convert", "--mode=13", "--scale=64", "P.Png", "p.bas"},
         {{{"P.Png", FileKind::Png}}, pBas, pictures(ScreenMode::Screen13, 64), 0}},
        {{"--convert", "edited.bas", "clean.bas"},
         {{{"edited.bas", FileKind::Basic}}, {"clean.bas", FileKind::Basic}, pictures(std::nullopt), 0}},
        // Several INs join one set; OUT is the last name.
        {{"--convert", "a.bas", "p.png", "a.bas", "p.bas"}, {{aBas, pPng, aBas}, pBas, pictures(std::nullopt), 0}},
        {{"--convert", "a.bas", "p.bas", "sheet.png", "--columns", "8"},
         {{aBas, pBas}, {"sheet.png", FileKind::Png}, pictures(std::nullopt), 8}},
        {{"--convert", "--cell", "8x8", "--name", "walk", "p.png", "p.bas"},
         {{pPng}, pBas, pictures(std::nullopt, 1, "walk", CellSize{8, 8}), 0}},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        // Labels a failure with the second argument because the first is usually "--convert" and
        // would not tell the rows apart. A new row therefore needs at least two arguments.
        ASSERT_EQ(line.action, Action::Convert) << c.arguments[1] << ": " << line.error;
        const Conversion& got = line.conversion;
        EXPECT_EQ(got.ins, c.expected.ins) << c.arguments[1];
        EXPECT_EQ(got.out, c.expected.out) << c.arguments[1];
        EXPECT_EQ(got.pictures, c.expected.pictures) << c.arguments[1];
        EXPECT_EQ(got.columns, c.expected.columns) << c.arguments[1];
    }
}

// Without --mode a new sprite is in mode 13, and the size is checked against the limits of the
// mode in force. That is why 640x480 is accepted here with --mode 12 but refused with --mode 13 in
// the table of refusals.
TEST(CommandLine, NewStartsOnABlankSpriteOfTheModesSizes)
{
    // The sizes include the smallest, 2x2, and the largest of both modes. "064x48" must give 64 by
    // 48, so a leading zero is allowed and does not make the number octal.
    const struct {
        std::vector<std::string> arguments;
        NewSprite expected;
    } cases[] = {
        {{"--new", "16x16"}, {ScreenMode::Screen13, {16, 16}, ""}},
        {{"--new=2x2"}, {ScreenMode::Screen13, {2, 2}, ""}},
        {{"--new", "320x200", "--mode", "13"}, {ScreenMode::Screen13, {320, 200}, ""}},
        {{"--mode", "12", "--new", "640x480"}, {ScreenMode::Screen12, {640, 480}, ""}},
        {{"--new", "064x48", "--name", "boss"}, {ScreenMode::Screen13, {64, 48}, "boss"}},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        ASSERT_EQ(line.action, Action::NewSprite) << c.arguments[0] << ": " << line.error;
        EXPECT_EQ(line.newSprite, c.expected) << c.arguments[0];
    }
}

// A request for help or the version must succeed even when the rest would be refused: "--bogus" is
// an unknown option, and "--convert" with just a.bas lacks an OUT. The version text is tested with
// regex_match, which has to match the whole string, so an added line or a missing final newline
// fails.
TEST(CommandLine, HelpAndVersionWinOverWhatFollows)
{
    EXPECT_EQ(parsed({"--help"}).action, Action::ShowHelp);
    EXPECT_EQ(parsed({"--version"}).action, Action::ShowVersion);
    EXPECT_EQ(parsed({"--help", "--bogus"}).action, Action::ShowHelp);
    EXPECT_EQ(parsed({"--convert", "--version", "a.bas"}).action, Action::ShowVersion);
    // The GNU form: the name and version, then the copyright and the licence.
    EXPECT_TRUE(std::regex_match(versionText(), std::regex("sprite-editor [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                           "Copyright \\(C\\) 2026 the sprite-editor developers\n"
                                                           "License MIT: <https://spdx.org/licenses/MIT.html>\n"
                                                           "This is free software: you are free to change and "
                                                           "redistribute it.\n"
                                                           "There is NO WARRANTY, to the extent permitted by law.\n")))
        << versionText();
}

TEST(CommandLine, ScaleOpensAScaledPicture)
{
    const CommandLine line = parsed({"--scale", "8", "big.png"});
    EXPECT_EQ(line.action, Action::OpenFiles);
    EXPECT_EQ(line.files, (std::vector<SpriteFileName>{{"big.png", FileKind::Png}}));
    EXPECT_EQ(line.pictures.scale, 8);
    // Without --scale the factor is 1, which leaves one picture pixel to a cell.
    EXPECT_EQ(parsed({"big.png"}).pictures.scale, 1);
}

// Compares the messages in full, so a change of wording in the parser has to be made here as well.
// Where a command line breaks more than one rule, the expected text also fixes which complaint is
// reported.
TEST(CommandLine, AWrongCommandLineIsRefusedWithOneLine)
{
    // The limits as the messages word them. A bad --new without --mode quotes mode 13, its
    // default, while a bad --cell without --mode quotes both modes, since either could still
    // apply: 8x481 is refused because 481 is too high even for mode 12.
    const std::string in13 = "2 to 320 cells wide and 2 to 200 high in mode 13";
    const std::string in12 = "2 to 640 cells wide and 2 to 480 high in mode 12";
    const std::string eitherMode = "2 to 320 cells wide and 2 to 200 high in mode 13, 2 to 640 and 2 to 480 in mode 12";
    // An option may be shortened while it fits one name: "--vers" stands for --version, but "--co"
    // fits both --convert and --columns and is refused. An option that needs a value takes the
    // next argument even if it starts with a hyphen, so "--columns -1" complains about the number
    // and not about an unknown option. For bad names the reason comes from nameRefusal(), so those
    // rows follow its wording.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "sprite-editor: unknown option '--bogus'"},
        {{"-x", "a.bas"}, "sprite-editor: unknown option '-x'"},
        {{"--convert", "a.png", "a.bas", "--mode"}, "sprite-editor: option '--mode' needs a value"},
        {{"--convert", "a.bas", "a.png", "--scale"}, "sprite-editor: option '--scale' needs a value"},
        {{"--convert", "a.png", "a.bas", "--mode", "7"}, "sprite-editor: --mode must be 13 or 12, not '7'"},
        {{"--convert", "a.bas", "a.png", "--scale", "0"},
         "sprite-editor: --scale must be a whole number from 1 to 64, not '0'"},
        {{"--convert", "a.bas", "a.png", "--scale", "65"},
         "sprite-editor: --scale must be a whole number from 1 to 64, not '65'"},
        {{"--convert", "a.bas", "a.png", "--scale", "2x"},
         "sprite-editor: --scale must be a whole number from 1 to 64, not '2x'"},
        {{"--convert", "a.bas"}, "sprite-editor: --convert needs IN and OUT, not 1 file"},
        {{"--convert"}, "sprite-editor: --convert needs IN and OUT, not 0 files"},
        {{"--mode", "12"}, "sprite-editor: --mode goes with a .png FILE, --new or --convert"},
        {{"--mode", "12", "a.bas"}, "sprite-editor: --mode is for a .png FILE: a .bas file names its own mode"},
        {{"--mode", "12", "a.bas", "b.bas"},
         "sprite-editor: --mode is for a .png FILE: a .bas file names its own mode"},
        {{"--scale", "2", "a.bas"}, "sprite-editor: --scale is for a .png file, and 'a.bas' is not one"},
        {{"--scale", "2", "a.bas", "b.bas"}, "sprite-editor: --scale is for a .png file, and no FILE is one"},
        {{"--scale", "2"}, "sprite-editor: --scale goes with a .png FILE or with --convert"},
        {{"--scale", "2", "--"}, "sprite-editor: --scale goes with a .png FILE or with --convert"},
        {{"--convert=a.bas", "a.png"},
         "sprite-editor: option '--convert=a.bas' gives a value to --convert, which takes none"},
        {{"--help=yes"}, "sprite-editor: option '--help=yes' gives a value to --help, which takes none"},
        {{"--vers=1"}, "sprite-editor: option '--vers=1' gives a value to --version, which takes none"},
        {{"--bogus=1"}, "sprite-editor: unknown option '--bogus=1'"},
        {{"sprite.txt"}, "sprite-editor: cannot tell what 'sprite.txt' is: a sprite is a .bas or a .png file"},
        {{"bas"}, "sprite-editor: cannot tell what 'bas' is: a sprite is a .bas or a .png file"},
        {{"--convert", "a.bas", "a.gif"},
         "sprite-editor: cannot tell what 'a.gif' is: a sprite is a .bas or a .png file"},
        {{"--convert", "a.bas", "a.png", "--mode", "12"},
         "sprite-editor: --mode is for a .png IN: a .bas file names its own mode"},
        {{"--convert", "a.bas", "b.bas", "--scale", "2"},
         "sprite-editor: --scale is for a .png file, and neither IN nor OUT is one"},
        {{"--convert", "a.bas", "c.bas", "b.bas", "--scale", "2"},
         "sprite-editor: --scale is for a .png file, and no IN nor OUT is one"},
        {{"--convert", "a.bas", "c.bas", "a.png", "--mode", "12"},
         "sprite-editor: --mode is for a .png IN: a .bas file names its own mode"},
        {{"a.bas", "notes.txt", "b.png"},
         "sprite-editor: cannot tell what 'notes.txt' is: a sprite is a .bas or a .png file"},
        // --name, checked as every sprite's name is; it names the one picture.
        {{"--name", "for", "a.png"},
         "sprite-editor: --name must be a sprite's name, not 'for': " + nameRefusal("for", {}, 0)},
        {{"--name", "2nd", "a.png"},
         "sprite-editor: --name must be a sprite's name, not '2nd': " + nameRefusal("2nd", {}, 0)},
        {{"--name", "hero"}, "sprite-editor: --name goes with a .png FILE, --new or --convert"},
        {{"--name", "hero", "a.bas"}, "sprite-editor: --name is for a .png file, and 'a.bas' is not one"},
        {{"--name", "hero", "a.png", "b.bas", "c.png"},
         "sprite-editor: --name names one picture, and 2 FILEs are .png files"},
        {{"--convert", "--name", "hero", "a.png", "c.png", "out.bas"},
         "sprite-editor: --name names one picture, and 2 INs are .png files"},
        {{"--convert", "--name", "hero", "a.bas", "c.bas", "out.png"},
         "sprite-editor: --name is for a .png file, and no IN is one"},
        // --cell, a sprite's size of --mode, or of either mode.
        {{"--cell", "1x8", "a.png"},
         "sprite-editor: --cell must be WxH, a sprite's size of " + eitherMode + ", not '1x8'"},
        {{"--cell", "16X16", "a.png"},
         "sprite-editor: --cell must be WxH, a sprite's size of " + eitherMode + ", not '16X16'"},
        {{"--cell", "8x481", "a.png"},
         "sprite-editor: --cell must be WxH, a sprite's size of " + eitherMode + ", not '8x481'"},
        {{"--cell", "8x8x", "a.png"},
         "sprite-editor: --cell must be WxH, a sprite's size of " + eitherMode + ", not '8x8x'"},
        {{"--cell", "321x8", "a.png", "--mode", "13"},
         "sprite-editor: --cell must be WxH, a sprite's size of " + in13 + ", not '321x8'"},
        // --new, a sprite's size of --mode or mode 13, and nothing that opens a file.
        {{"--new", "321x200"}, "sprite-editor: --new must be WxH, a sprite's size of " + in13 + ", not '321x200'"},
        {{"--new", "640x480", "--mode", "13"},
         "sprite-editor: --new must be WxH, a sprite's size of " + in13 + ", not '640x480'"},
        {{"--mode", "12", "--new", "640x481"},
         "sprite-editor: --new must be WxH, a sprite's size of " + in12 + ", not '640x481'"},
        {{"--new", "1x2"}, "sprite-editor: --new must be WxH, a sprite's size of " + in13 + ", not '1x2'"},
        {{"--new", "16X16"}, "sprite-editor: --new must be WxH, a sprite's size of " + in13 + ", not '16X16'"},
        {{"--new", "16x"}, "sprite-editor: --new must be WxH, a sprite's size of " + in13 + ", not '16x'"},
        {{"--new", "+16x16"}, "sprite-editor: --new must be WxH, a sprite's size of " + in13 + ", not '+16x16'"},
        {{"--new", "16 x 16"}, "sprite-editor: --new must be WxH, a sprite's size of " + in13 + ", not '16 x 16'"},
        {{"--new"}, "sprite-editor: option '--new' needs a value"},
        {{"--new", "16x16", "a.bas"}, "sprite-editor: --new starts on a blank sprite and opens no FILE, not 'a.bas'"},
        {{"--new", "16x16", "--convert", "a.bas", "b.png"},
         "sprite-editor: --new starts the editor, and --convert opens none"},
        {{"--new", "16x16", "--scale", "2"}, "sprite-editor: --scale is for a .png file, and --new opens none"},
        {{"--new", "16x16", "--cell", "8x8"}, "sprite-editor: --cell is for a .png file, and --new opens none"},
        {{"--new", "16x16", "--columns", "2"}, "sprite-editor: --columns goes with --convert and a .png OUT"},
        {{"--n=1"}, "sprite-editor: option '--n=1' is short for more than one: --new, --name"},
        {{"--cell", "8x8"}, "sprite-editor: --cell goes with a .png FILE or with --convert"},
        {{"--cell", "8x8", "a.bas"}, "sprite-editor: --cell is for a .png file, and 'a.bas' is not one"},
        {{"--convert", "--cell", "8x8", "a.bas", "a.png"},
         "sprite-editor: --cell is for a .png file, and 'a.bas' is not one"},
        // --columns, for a sheet.
        {{"--convert", "a.bas", "b.bas", "a.png", "--columns", "0"},
         "sprite-editor: --columns must be a whole number from 1 to 10000, not '0'"},
        {{"--convert", "a.bas", "b.bas", "a.png", "--columns", "-1"},
         "sprite-editor: --columns must be a whole number from 1 to 10000, not '-1'"},
        {{"--convert", "a.bas", "b.bas", "out.bas", "--columns", "2"},
         "sprite-editor: --columns is for a .png OUT, and 'out.bas' is not one"},
        {{"a.png", "--columns", "2"}, "sprite-editor: --columns goes with --convert and a .png OUT"},
        // An abbreviation of two options names neither.
        {{"--co", "a.bas", "a.png"}, "sprite-editor: option '--co' is short for more than one: --convert, --columns"},
        {{"--c=1", "a.png"}, "sprite-editor: option '--c=1' is short for more than one: --convert, --cell, --columns"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        // Not an ASSERT, so one failing row does not hide the results of the rows after it.
        EXPECT_EQ(line.action, Action::Refuse) << c.arguments[0];
        EXPECT_EQ(line.error, c.error);
    }
}

// The options a text names, "--help" written as it is or, in a manual page, as "\-\-help".
std::set<std::string> optionsIn(const std::string& text)
{
    // A set, because a text may name an option several times and in any order, and only which
    // names occur is compared.
    std::set<std::string> options;
    // The first group matches two hyphens, plain or each with a backslash before it; the second
    // takes the lower-case letters after them. A name ends at the first other character, so
    // "--cell=8x8" yields "cell", and an option with a digit or an inner hyphen would be cut
    // short.
    const std::regex option(R"((--|\\-\\-)([a-z]+))");
    // A default-constructed iterator marks the end of the matches. Putting "--" before the second
    // group gives both spellings the same form: "\-\-help" and "--help" both become "--help". The
    // iterator refers to text and option without copying them, so both must outlive the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert("--" + (*it)[2].str());
    return options;
}

// A new option has to be added to the usage text, the manual page and the list below, or this test
// fails.
TEST(CommandLine, TheManualPageHasTheOptionsOfTheUsage)
{
    // The page is found relative to the golden directory, two levels up and then into packaging,
    // so moving either directory breaks this path.
    const std::string manual = test::fileBytes(std::string(SPRITE_GOLDEN_DIR) + "/../../packaging/sprite-editor.1");
    // Stops here if nothing was read, so that an absent page is reported as such and not as a page
    // without options.
    ASSERT_FALSE(manual.empty()) << "no manual page";
    // Both texts are held against a written list and not just against each other; otherwise an
    // option dropped from both at once would go unnoticed.
    const std::set<std::string> expected = {"--cell", "--columns", "--convert", "--help",   "--mode",
                                            "--name", "--new",     "--scale",   "--version"};
    EXPECT_EQ(optionsIn(usageText()), expected);
    EXPECT_EQ(optionsIn(manual), expected);
}

} // namespace
} // namespace sprite
