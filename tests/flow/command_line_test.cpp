/*
 * Feeds literal argument lists to parseCommandLine and compares what comes back: the action
 * chosen, the fields that go with it and the exact words of a refusal. The parsing tests go
 * through parsed(), which builds the argc and argv that main would receive, so no process is
 * started. Larger groups of inputs are tables with one row per command line, and a failure is
 * labelled with the row's file name or first argument. The last test holds the usage text and the
 * manual page to one fixed set of options, so a new option has to reach all three together.
 */
#include "flow/command_line.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace sprite {
namespace {

using Action = CommandLine::Action;

// Takes the strings by value because it adds one and hands out pointers to their characters. Those
// pointers die with this function, so a CommandLine that kept a pointer or view into argv would
// dangle in the tests.
CommandLine parsed(std::vector<std::string> arguments)
{
    // Entry 0 of argv is the program name. It goes in before the pointers are taken, since
    // inserting moves the strings and with them the characters of short ones.
    arguments.insert(arguments.begin(), "sprite-editor");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // The language promises a null at argv[argc]. The null is not counted: for {"a.bas"} argc is 2
    // and argv holds three pointers.
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLine, NoArgumentsRunTheEditorAsAlways)
{
    EXPECT_EQ(parsed({}).action, Action::RunEditor);
    // "--" only ends the options: nothing follows, so there is nothing to open.
    EXPECT_EQ(parsed({"--"}).action, Action::RunEditor);
}

TEST(CommandLine, OneFileIsOpenedWhateverTheCaseOfItsExtension)
{
    // The third name has a dot in its directory too. Reading the kind after the first dot would
    // see "v2/sprite-recovered-..." and not "bas".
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
        EXPECT_EQ(line.action, Action::OpenFile) << c.name;
        // The name must keep its letters as typed, although its extension is compared without
        // case: "sword.bas" can be another file than "SWORD.BAS".
        EXPECT_EQ(line.file, c.name);
        EXPECT_EQ(line.fileKind, c.kind) << c.name;
    }
    // "--" ends the options, so a file whose name starts with "-" can be opened.
    EXPECT_EQ(parsed({"--", "--odd.bas"}).file, "--odd.bas");
}

TEST(CommandLine, ConvertTakesInOutAndTheOptionsInAnyOrder)
{
    // Rows without --mode or --scale expect Screen13 and 1. The fourth row puts options between
    // --convert and the files, so --convert cannot simply take the next two arguments as IN and
    // OUT; it also gives values after "=" where the second row uses a space.
    const struct {
        std::vector<std::string> arguments;
        Conversion expected;
    } cases[] = {
        {{"--convert", "a.bas", "a.png"}, {"a.bas", FileKind::Basic, "a.png", FileKind::Png, ScreenMode::Screen13, 1}},
        {{"--convert", "a.bas", "b.png", "--scale", "8"},
         {"a.bas", FileKind::Basic, "b.png", FileKind::Png, ScreenMode::Screen13, 8}},
        {{"--mode", "12", "--convert", "p.png", "p.bas"},
         {"p.png", FileKind::Png, "p.bas", FileKind::Basic, ScreenMode::Screen12, 1}},
        {{"--convert", "--mode=13", "--scale=64", "P.Png", "p.bas"},
         {"P.Png", FileKind::Png, "p.bas", FileKind::Basic, ScreenMode::Screen13, 64}},
        {{"--convert", "edited.bas", "clean.bas"},
         {"edited.bas", FileKind::Basic, "clean.bas", FileKind::Basic, ScreenMode::Screen13, 1}},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        // The fields below count only for a conversion, so a refused row stops the test here and
        // prints its reason.
        ASSERT_EQ(line.action, Action::Convert) << c.arguments[0] << ": " << line.error;
        const Conversion& got = line.conversion;
        EXPECT_EQ(got.in, c.expected.in);
        EXPECT_EQ(got.inKind, c.expected.inKind);
        EXPECT_EQ(got.out, c.expected.out);
        EXPECT_EQ(got.outKind, c.expected.outKind);
        EXPECT_EQ(got.mode, c.expected.mode);
        EXPECT_EQ(got.scale, c.expected.scale);
    }
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows)
{
    EXPECT_EQ(parsed({"--help"}).action, Action::ShowHelp);
    EXPECT_EQ(parsed({"--version"}).action, Action::ShowVersion);
    EXPECT_EQ(parsed({"--help", "--bogus"}).action, Action::ShowHelp);
    // With one file --convert would be refused for lacking OUT, but --version is met before that
    // count matters.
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
    // The 8 belongs to --scale. Counted as a file it would make two, which is refused.
    const CommandLine line = parsed({"--scale", "8", "big.png"});
    EXPECT_EQ(line.action, Action::OpenFile);
    EXPECT_EQ(line.file, "big.png");
    EXPECT_EQ(line.scale, 8);
    EXPECT_EQ(parsed({"big.png"}).scale, 1);
}

TEST(CommandLine, AWrongCommandLineIsRefusedWithOneLine)
{
    // 0 and 65 lie just outside the range of --scale; the conversion table above accepts its upper
    // end, 64. "2x" shows that the whole value must be a number, not just its start. "--vers=1" is
    // understood as a shortened --version, and the message gives both the text as typed and the
    // full name. "bas" has no dot, so it is a bare name and not an extension.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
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
        {{"--convert", "a.bas", "b.png", "c.png"}, "sprite-editor: --convert needs IN and OUT, not 3 files"},
        {{"a.bas", "b.bas"}, "sprite-editor: one file at a time, not 2"},
        {{"--mode", "12", "a.png"}, "sprite-editor: --mode goes with --convert"},
        {{"--scale", "2", "a.bas"}, "sprite-editor: --scale is for a .png file, and 'a.bas' is not one"},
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
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        EXPECT_EQ(line.action, Action::Refuse) << c.arguments[0];
        // The whole text is compared, so the program's prefix is part of the message and a line
        // break at its end would fail.
        EXPECT_EQ(line.error, c.error);
    }
}

// The options a text names, "--help" written as it is or, in a manual page, as "\-\-help".
std::set<std::string> optionsIn(const std::string& text)
{
    std::set<std::string> options;
    // Group 1 takes either way of writing the dashes and group 2 the bare name, so "\-\-help" and
    // "--help" both end up as "--help". The name stops at the first character that is not a small
    // letter: "--scale=8" gives "--scale", but an option such as "--dry-run" would be cut to
    // "--dry".
    const std::regex option(R"((--|\\-\\-)([a-z]+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert("--" + (*it)[2].str());
    return options;
}

TEST(CommandLine, TheManualPageHasTheOptionsOfTheUsage)
{
    const std::string manual = test::fileBytes(std::string(SPRITE_GOLDEN_DIR) + "/../../packaging/sprite-editor.1");
    ASSERT_FALSE(manual.empty()) << "no manual page";
    // Sets are compared for equality, so an option too many fails just as a missing one does,
    // while repeats in the text do not matter.
    const std::set<std::string> expected = {"--convert", "--help", "--mode", "--scale", "--version"};
    EXPECT_EQ(optionsIn(usageText()), expected);
    EXPECT_EQ(optionsIn(manual), expected);
}

} // namespace
} // namespace sprite
