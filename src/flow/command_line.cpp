#include "flow/command_line.h"

#include "console/message_quoting.h"
#include "console/number_form.h"
#include "editor/sprite_names.h"
#include "export/png_picture.h"
#include "flow/key_docs.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace sprite {

namespace {

enum Option { kConvert = 1000, kNew, kMode, kScale, kName, kCell, kColumns, kHelp, kVersion };

// clang-format off
const option kOptions[] = {
    {"convert", no_argument, nullptr, kConvert},
    {"new", required_argument, nullptr, kNew},
    {"mode", required_argument, nullptr, kMode},
    {"scale", required_argument, nullptr, kScale},
    {"name", required_argument, nullptr, kName},
    {"cell", required_argument, nullptr, kCell},
    {"columns", required_argument, nullptr, kColumns},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// clang-format on

CommandLine refusal(std::string message)
{
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.error = "sprite-editor: " + std::move(message);
    return line;
}

CommandLine only(CommandLine::Action action)
{
    CommandLine line;
    line.action = action;
    return line;
}

std::string range(int least, int most) { return std::to_string(least) + " to " + std::to_string(most); }

const std::string kScaleRange = range(kMinPictureScale, kMaxPictureScale);

// A whole decimal number from least to most, with no sign and no blanks.
// A sprite's size, "WxH": two numbers joined by a lower-case x, a size the mode's sprites
// may have, or with no mode known, those of either mode.
bool parseSize(std::string_view text, std::optional<ScreenMode> mode, CellSize& size)
{
    const CellSize largest = largestCells(mode.value_or(ScreenMode::Screen12));
    const std::size_t x = text.find('x');
    return x != std::string_view::npos &&
           parseWholeNumber(text.substr(0, x), kMinSpriteSide, largest.width, size.width) &&
           parseWholeNumber(text.substr(x + 1), kMinSpriteSide, largest.height, size.height);
}

// The refusal of a size that parseSize does not take.
CommandLine sizeRefusal(std::string_view option, std::string_view text, std::optional<ScreenMode> mode)
{
    return refusal(std::string(option) + " must be WxH, a sprite's size of " + spriteSizesText(mode) + ", not " +
                   quotedForMessage(text, Quotes::Always));
}

std::string quoted(std::string_view text) { return quotedForMessage(text, Quotes::Always); }

// The long options whose names start with what the argument gives ("--co=1" names
// --convert and --columns), or only the one it names in full.
std::vector<const option*> optionsNamedBy(std::string_view argument)
{
    std::vector<const option*> named;
    if (!argument.starts_with("--"))
        return named;
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    for (const option* o = kOptions; o->name != nullptr; ++o) {
        if (o->name == name)
            return {o};
        if (std::string_view(o->name).starts_with(name))
            named.push_back(o);
    }
    return named;
}

// The long option that takes no value but was given one ("--help=yes", or abbreviated,
// "--vers=1"), told from the argument itself: GNU getopt reports it as an unknown option
// and the BSD-derived one of MinGW as a missing value.
const option* optionGivenAValueItTakesNot(std::string_view argument)
{
    if (argument.find('=') == std::string_view::npos)
        return nullptr;
    const std::vector<const option*> named = optionsNamedBy(argument);
    return named.size() == 1 && named[0]->has_arg == no_argument ? named[0] : nullptr;
}

// What the options say, and the names that follow them.
struct Options {
    bool convert = false;
    std::optional<std::string> newSize; // --new's WxH, checked once the mode is known
    std::optional<std::string> cell;    // --cell's WxH, likewise
    bool modeGiven = false;
    bool scaleGiven = false;
    bool nameGiven = false;
    bool columnsGiven = false;
    PictureOptions pictures;
    int columns = 0;
    std::vector<std::string> files;
};

// The options, read with getopt_long; or the whole answer when an option settles it: the
// help, the version, or a refusal.
std::variant<Options, CommandLine> readOptions(int argc, char* const argv[])
{
    // 0 makes GNU getopt start afresh; ":" first makes a missing value its own answer, and
    // opterr 0 keeps getopt from printing: the message is ours.
    optind = 0;
    opterr = 0;
    Options options;
    for (;;) {
        const int c = getopt_long(argc, argv, ":", kOptions, nullptr);
        if (c == -1)
            break;
        switch (c) {
        case kConvert: options.convert = true; break;
        case kNew: options.newSize = optarg; break;
        case kMode:
            if (std::string_view(optarg) == "13")
                options.pictures.mode = ScreenMode::Screen13;
            else if (std::string_view(optarg) == "12")
                options.pictures.mode = ScreenMode::Screen12;
            else
                return refusal("--mode must be 13 or 12, not " + quoted(optarg));
            options.modeGiven = true;
            break;
        case kScale:
            if (!parseWholeNumber(optarg, kMinPictureScale, kMaxPictureScale, options.pictures.scale))
                return refusal("--scale must be a whole number from " + kScaleRange + ", not " + quoted(optarg));
            options.scaleGiven = true;
            break;
        case kName:
            if (const std::string why = nameRefusal(optarg, {}, 0); !why.empty())
                return refusal("--name must be a sprite's name, not " + quoted(optarg) + ": " + why);
            options.pictures.name = optarg;
            options.nameGiven = true;
            break;
        case kCell: options.cell = optarg; break;
        case kColumns:
            if (!parseWholeNumber(optarg, 1, kMaxSheetSprites, options.columns))
                return refusal("--columns must be a whole number from " + range(1, kMaxSheetSprites) + ", not " +
                               quoted(optarg));
            options.columnsGiven = true;
            break;
        case kHelp: return only(CommandLine::Action::ShowHelp);
        case kVersion: return only(CommandLine::Action::ShowVersion);
        case ':':
        default:
            if (const option* given = optionGivenAValueItTakesNot(argv[optind - 1]))
                return refusal("option " + quoted(argv[optind - 1]) + " gives a value to --" + given->name +
                               ", which takes none");
            if (c == ':')
                return refusal("option " + quoted(argv[optind - 1]) + " needs a value");
            // A short option is named by optopt; a long one only by its argument.
            if (optopt != 0 && optopt < kConvert)
                return refusal("unknown option " + quoted(std::string("-") + static_cast<char>(optopt)));
            if (const std::vector<const option*> named = optionsNamedBy(argv[optind - 1]); named.size() > 1) {
                std::string names;
                for (const option* o : named)
                    names += (names.empty() ? "--" : ", --") + std::string(o->name);
                return refusal("option " + quoted(argv[optind - 1]) + " is short for more than one: " + names);
            }
            return refusal("unknown option " + quoted(argv[optind - 1]));
        }
    }
    options.files.assign(argv + optind, argv + argc);
    // --mode may follow --cell. Without it, the cells may be as large as mode 12 holds,
    // and the opened files then see that the mode is 12.
    if (options.cell) {
        CellSize cell;
        if (!parseSize(*options.cell, options.pictures.mode, cell))
            return sizeRefusal("--cell", *options.cell, options.pictures.mode);
        options.pictures.cell = cell;
    }
    return options;
}

CommandLine unknownKind(const std::string& name)
{
    return refusal("cannot tell what " + quoted(name) + " is: a sprite is a .bas or a .png file");
}

// The files with their kinds, or the refusal of the first whose kind is unknown.
std::variant<std::vector<SpriteFileName>, CommandLine> withKinds(const std::vector<std::string>& names)
{
    std::vector<SpriteFileName> files;
    for (const std::string& name : names) {
        SpriteFileName file{name, FileKind::Basic};
        if (!fileKindOf(name, file.kind))
            return unknownKind(name);
        files.push_back(std::move(file));
    }
    return files;
}

long pictureCount(const std::vector<SpriteFileName>& files)
{
    return std::count_if(files.begin(), files.end(), [](const SpriteFileName& f) { return f.kind == FileKind::Png; });
}

// An option for pictures among files that hold none: "and 'a.bas' is not one" for a
// single file, "and no FILE is one" for more.
CommandLine notForThese(std::string_view option, const std::vector<SpriteFileName>& files, std::string_view role)
{
    const std::string which =
        files.size() == 1 ? quoted(files[0].name) + " is not one" : "no " + std::string(role) + " is one";
    return refusal(std::string(option) + " is for a .png file, and " + which);
}

// The refusal of what the options ask of the pictures among these files, if any; `role`
// names the files, FILE or IN.
std::optional<CommandLine> pictureOptionsRefusal(const Options& options, const std::vector<SpriteFileName>& files,
                                                 std::string_view role)
{
    const long pictures = pictureCount(files);
    if (options.modeGiven && pictures == 0)
        return refusal("--mode is for a .png " + std::string(role) + ": a .bas file names its own mode");
    if (options.pictures.cell && pictures == 0)
        return notForThese("--cell", files, role);
    if (options.nameGiven && pictures == 0)
        return notForThese("--name", files, role);
    if (options.nameGiven && pictures > 1)
        return refusal("--name names one picture, and " + std::to_string(pictures) + " " + std::string(role) +
                       "s are .png files");
    return std::nullopt;
}

// Files to open in the editor as one set; a picture saved with --scale opens with the
// same --scale.
CommandLine openFilesLine(const Options& options)
{
    // Only "--" was given, which ends the options and names no file: the editor starts
    // as without arguments. Options for pictures without a picture are for nothing.
    if (options.files.empty()) {
        if (options.modeGiven)
            return refusal("--mode goes with a .png FILE, --new or --convert");
        if (options.scaleGiven)
            return refusal("--scale goes with a .png FILE or with --convert");
        if (options.nameGiven)
            return refusal("--name goes with a .png FILE, --new or --convert");
        if (options.pictures.cell)
            return refusal("--cell goes with a .png FILE or with --convert");
    }
    if (options.columnsGiven)
        return refusal("--columns goes with --convert and a .png OUT");
    if (options.files.empty())
        return only(CommandLine::Action::RunEditor);
    std::variant<std::vector<SpriteFileName>, CommandLine> files = withKinds(options.files);
    if (CommandLine* refused = std::get_if<CommandLine>(&files))
        return std::move(*refused);
    CommandLine line = only(CommandLine::Action::OpenFiles);
    line.files = std::move(std::get<std::vector<SpriteFileName>>(files));
    if (std::optional<CommandLine> refused = pictureOptionsRefusal(options, line.files, "FILE"))
        return std::move(*refused);
    if (options.scaleGiven && pictureCount(line.files) == 0)
        return notForThese("--scale", line.files, "FILE");
    line.pictures = options.pictures;
    return line;
}

// --convert IN... OUT, with the options that fit the kinds.
CommandLine conversionLine(const Options& options)
{
    const std::vector<std::string>& names = options.files;
    if (names.size() < 2)
        return refusal("--convert needs IN and OUT, not " + std::to_string(names.size()) +
                       (names.size() == 1 ? " file" : " files"));
    std::variant<std::vector<SpriteFileName>, CommandLine> files = withKinds(names);
    if (CommandLine* refused = std::get_if<CommandLine>(&files))
        return std::move(*refused);
    Conversion conversion;
    conversion.ins = std::move(std::get<std::vector<SpriteFileName>>(files));
    conversion.out = std::move(conversion.ins.back());
    conversion.ins.pop_back();
    if (std::optional<CommandLine> refused = pictureOptionsRefusal(options, conversion.ins, "IN"))
        return std::move(*refused);
    if (options.scaleGiven && pictureCount(conversion.ins) == 0 && conversion.out.kind != FileKind::Png)
        return refusal(std::string("--scale is for a .png file, and ") +
                       (conversion.ins.size() == 1 ? "neither IN nor OUT is one" : "no IN nor OUT is one"));
    if (options.columnsGiven && conversion.out.kind != FileKind::Png)
        return refusal("--columns is for a .png OUT, and " + quoted(conversion.out.name) + " is not one");
    conversion.pictures = options.pictures;
    conversion.columns = options.columns;
    CommandLine line = only(CommandLine::Action::Convert);
    line.conversion = std::move(conversion);
    return line;
}

// --new WxH: the editor on a blank sprite, of --mode or mode 13, perhaps named by --name.
CommandLine newSpriteLine(const Options& options)
{
    if (options.convert)
        return refusal("--new starts the editor, and --convert opens none");
    if (!options.files.empty())
        return refusal("--new starts on a blank sprite and opens no FILE, not " + quoted(options.files.front()));
    if (options.scaleGiven)
        return refusal("--scale is for a .png file, and --new opens none");
    if (options.pictures.cell)
        return refusal("--cell is for a .png file, and --new opens none");
    if (options.columnsGiven)
        return refusal("--columns goes with --convert and a .png OUT");
    CommandLine line = only(CommandLine::Action::NewSprite);
    line.newSprite.mode = options.pictures.mode.value_or(ScreenMode::Screen13);
    if (!parseSize(*options.newSize, line.newSprite.mode, line.newSprite.size))
        return sizeRefusal("--new", *options.newSize, line.newSprite.mode);
    line.newSprite.name = options.pictures.name;
    return line;
}

} // namespace

// Judges by the name alone and does not look at the file. When it returns false, kind keeps its
// earlier value.
bool fileKindOf(std::string_view name, FileKind& kind)
{
    // The last dot counts: "a.b.PNG" has its dot at 3 and gives "png". In "my.dir/sprite" a slash
    // follows the dot, so the dot belongs to the directory and the name has no extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return false;
    std::string extension;
    // The cast to unsigned char is required: std::tolower has undefined behaviour for a negative
    // char, which a non-ASCII byte in the name can be.
    for (char c : name.substr(dot + 1))
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "bas")
        kind = FileKind::Basic;
    else if (extension == "png")
        kind = FileKind::Png;
    else
        return false;
    return true;
}

CommandLine parseCommandLine(int argc, char* const argv[])
{
    if (argc <= 1)
        return only(CommandLine::Action::RunEditor);
    std::variant<Options, CommandLine> read = readOptions(argc, argv);
    if (CommandLine* settled = std::get_if<CommandLine>(&read))
        return std::move(*settled);
    const Options& options = std::get<Options>(read);
    if (options.newSize)
        return newSpriteLine(options);
    return options.convert ? conversionLine(options) : openFilesLine(options);
}

std::string usageText()
{
    return std::string("Usage: sprite-editor [--mode 13|12] [--scale N] [--name NAME] [--cell WxH]\n"
                       "                     [FILE...]\n"
                       "       sprite-editor --new WxH [--mode 13|12] [--name NAME]\n"
                       "       sprite-editor --convert IN... OUT [--mode 13|12] [--scale N] [--name NAME]\n"
                       "                     [--cell WxH] [--columns N]\n"
                       "\n"
                       "A keyboard-driven sprite editor that saves sprites as BASIC source.\n"
                       "\n"
                       "  FILE...            open sprites saved by the program (.bas) and pictures (.png)\n"
                       "                     in the editor, as one set in the order given; without FILE\n"
                       "                     the program starts at the mode menu\n"
                       "  --new WxH          start the editor on a blank sprite of W x H cells, from 2x2\n"
                       "                     to the mode's screen: 320x200 in mode 13, 640x480 in 12\n"
                       "  --convert IN... OUT  convert without opening a window, the kinds taken from\n"
                       "                     the names: the INs as one set into a .bas file or a .png\n"
                       "                     sheet; .bas to .bas rewrites a hand-edited file in the\n"
                       "                     program's own form\n"
                       "  --mode 13|12       the mode of sprites made from a .png or by --new: 13\n"
                       "                     (320x200, 256 colours) or 12 (640x480, 16 colours); else a\n"
                       "                     .bas file's mode, else 12 for a picture of more than\n"
                       "                     320x200 cells, else the mode menu asks (--convert and --new\n"
                       "                     take 13)\n"
                       "  --scale N          each cell as N x N pixels in a .png, N from ") +
           kScaleRange + "\n" +
           "                     (default 1), in a .png FILE opened or IN or OUT\n"
           "  --name NAME        the name of the sprite of the one .png FILE or IN or of\n"
           "                     --new, or the base of its cells' names (default: pic for a\n"
           "                     picture alone or --new, else the picture's file name)\n"
           "  --cell WxH         a .png FILE or IN is a sheet of sprites of W x H cells, read\n"
           "                     left to right, top to bottom and numbered: walk1, walk2, ...\n"
           "  --columns N        the sprites in a row of a .png OUT sheet (default: all)\n"
           "  --help             show the usage and exit\n"
           "  --version          show the name and version and exit\n"
           "\n"
           "In the editor, beside the keys on its screen:\n" +
           keyListForHelp(KeyGroup::Added) +
           "\n"
           "Exit status: 0 on success; 2 for a wrong command line or a file that is not a\n"
           "sprite, with the reason on standard error; 1 when OUT cannot be written.\n";
}

std::string versionText()
{
    // SPRITE_EDITOR_VERSION must expand to a string literal, because it is joined to its
    // neighbours at compile time.
    return "sprite-editor " SPRITE_EDITOR_VERSION "\n"
           "Copyright (C) 2026 the sprite-editor developers\n"
           "License MIT: <https://spdx.org/licenses/MIT.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace sprite
