#include "flow/command_line.h"

#include "console/message_quoting.h"
#include "export/png_picture.h"
#include "flow/key_docs.h"

#include <getopt.h>

#include <cctype>
#include <utility>
#include <variant>
#include <vector>

namespace sprite {

namespace {

enum Option { kConvert = 1000, kMode, kScale, kHelp, kVersion };

const option kOptions[] = {
    {"convert", no_argument, nullptr, kConvert},   {"mode", required_argument, nullptr, kMode},
    {"scale", required_argument, nullptr, kScale}, {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},   {nullptr, 0, nullptr, 0},
};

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

const std::string kScaleRange = std::to_string(kMinPictureScale) + " to " + std::to_string(kMaxPictureScale);

bool parseScale(std::string_view text, int& scale)
{
    if (text.empty() || text.size() > std::to_string(kMaxPictureScale).size())
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < kMinPictureScale || value > kMaxPictureScale)
        return false;
    scale = value;
    return true;
}

std::string quoted(std::string_view text) { return quotedForMessage(text, Quotes::Always); }

// The long option that takes no value but was given one ("--help=yes", or abbreviated,
// "--vers=1"), told from the argument itself: GNU getopt reports it as an unknown option
// and the BSD-derived one of MinGW as a missing value.
const option* optionGivenAValueItTakesNot(std::string_view argument)
{
    const std::size_t equals = argument.find('=');
    if (!argument.starts_with("--") || equals == std::string_view::npos)
        return nullptr;
    const std::string_view name = argument.substr(2, equals - 2);
    const option* found = nullptr;
    for (const option* o = kOptions; o->name != nullptr; ++o) {
        if (!std::string_view(o->name).starts_with(name))
            continue;
        if (o->name == name) {
            found = o;
            break;
        }
        if (found != nullptr)
            return nullptr; // an abbreviation of two options
        found = o;
    }
    return found != nullptr && found->has_arg == no_argument ? found : nullptr;
}

// What the options say, and the names that follow them.
struct Options {
    bool convert = false;
    bool modeGiven = false;
    bool scaleGiven = false;
    Conversion conversion; // its mode and scale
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
        case kMode:
            if (std::string_view(optarg) == "13")
                options.conversion.mode = ScreenMode::Screen13;
            else if (std::string_view(optarg) == "12")
                options.conversion.mode = ScreenMode::Screen12;
            else
                return refusal("--mode must be 13 or 12, not " + quoted(optarg));
            options.modeGiven = true;
            break;
        case kScale:
            if (!parseScale(optarg, options.conversion.scale))
                return refusal("--scale must be a whole number from " + kScaleRange + ", not " + quoted(optarg));
            options.scaleGiven = true;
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
            return refusal("unknown option " + quoted(argv[optind - 1]));
        }
    }
    options.files.assign(argv + optind, argv + argc);
    return options;
}

CommandLine unknownKind(const std::string& name)
{
    return refusal("cannot tell what " + quoted(name) + " is: a sprite is a .bas or a .png file");
}

// One file to open in the editor; a picture saved with --scale opens with the same --scale.
CommandLine openFileLine(const Options& options)
{
    if (options.modeGiven)
        return refusal("--mode goes with --convert");
    // Only "--" was given, which ends the options and names no file: the editor starts
    // as without arguments. A scale without a picture is for nothing.
    if (options.files.empty() && !options.scaleGiven)
        return only(CommandLine::Action::RunEditor);
    if (options.files.empty())
        return refusal("--scale goes with a .png FILE or with --convert");
    if (options.files.size() != 1)
        return refusal("one file at a time, not " + std::to_string(options.files.size()));
    CommandLine line = only(CommandLine::Action::OpenFile);
    if (!fileKindOf(options.files[0], line.fileKind))
        return unknownKind(options.files[0]);
    if (options.scaleGiven && line.fileKind != FileKind::Png)
        return refusal("--scale is for a .png file, and " + quoted(options.files[0]) + " is not one");
    line.file = options.files[0];
    line.scale = options.conversion.scale;
    return line;
}

// --convert IN OUT, with the options that fit the two kinds.
CommandLine conversionLine(const Options& options)
{
    const std::vector<std::string>& files = options.files;
    if (files.size() != 2)
        return refusal("--convert needs IN and OUT, not " + std::to_string(files.size()) +
                       (files.size() == 1 ? " file" : " files"));
    Conversion conversion = options.conversion;
    conversion.in = files[0];
    conversion.out = files[1];
    if (!fileKindOf(conversion.in, conversion.inKind))
        return unknownKind(conversion.in);
    if (!fileKindOf(conversion.out, conversion.outKind))
        return unknownKind(conversion.out);
    if (options.modeGiven && conversion.inKind == FileKind::Basic)
        return refusal("--mode is for a .png IN: a .bas file names its own mode");
    if (options.scaleGiven && conversion.inKind != FileKind::Png && conversion.outKind != FileKind::Png)
        return refusal("--scale is for a .png file, and neither IN nor OUT is one");
    CommandLine line = only(CommandLine::Action::Convert);
    line.conversion = std::move(conversion);
    return line;
}

} // namespace

bool fileKindOf(std::string_view name, FileKind& kind)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return false;
    std::string extension;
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
    return options.convert ? conversionLine(options) : openFileLine(options);
}

std::string usageText()
{
    return std::string("Usage: sprite-editor [--scale N] [FILE]\n"
                       "       sprite-editor --convert IN OUT [--mode 13|12] [--scale N]\n"
                       "\n"
                       "A keyboard-driven sprite editor that saves sprites as BASIC source.\n"
                       "\n"
                       "  FILE               open a sprite saved by the program (.bas) or a picture\n"
                       "                     (.png) in the editor; without FILE the program starts at\n"
                       "                     the mode menu\n"
                       "  --convert IN OUT   convert without opening a window, the kinds taken from the\n"
                       "                     names: .bas to .png, .png to .bas, or .bas to .bas, which\n"
                       "                     rewrites a hand-edited file in the program's own form\n"
                       "  --mode 13|12       the mode of a sprite made from a .png: 13 (320x200, 256\n"
                       "                     colours; the default) or 12 (640x480, 16 colours)\n"
                       "  --scale N          each cell as N x N pixels in a .png, N from ") +
           kScaleRange + "\n" +
           "                     (default 1), in a .png FILE opened or IN or OUT\n"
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
    return "sprite-editor " SPRITE_EDITOR_VERSION "\n"
           "Copyright (C) 2026 the sprite-editor developers\n"
           "License MIT: <https://spdx.org/licenses/MIT.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace sprite
