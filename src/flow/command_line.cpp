#include "flow/command_line.h"

#include <getopt.h>

#include <cctype>
#include <utility>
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

bool parseScale(std::string_view text, int& scale)
{
    if (text.empty() || text.size() > 2)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 64)
        return false;
    scale = value;
    return true;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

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

    // 0 makes GNU getopt start afresh; ":" first makes a missing value its own answer, and
    // opterr 0 keeps getopt from printing: the message is ours.
    optind = 0;
    opterr = 0;
    bool convert = false;
    bool modeGiven = false;
    bool scaleGiven = false;
    Conversion conversion;
    for (;;) {
        const int c = getopt_long(argc, argv, ":", kOptions, nullptr);
        if (c == -1)
            break;
        switch (c) {
        case kConvert: convert = true; break;
        case kMode:
            if (std::string_view(optarg) == "13")
                conversion.mode = ScreenMode::Screen13;
            else if (std::string_view(optarg) == "12")
                conversion.mode = ScreenMode::Screen12;
            else
                return refusal("--mode must be 13 or 12, not " + quoted(optarg));
            modeGiven = true;
            break;
        case kScale:
            if (!parseScale(optarg, conversion.scale))
                return refusal("--scale must be a whole number from 1 to 64, not " + quoted(optarg));
            scaleGiven = true;
            break;
        case kHelp: return only(CommandLine::Action::ShowHelp);
        case kVersion: return only(CommandLine::Action::ShowVersion);
        case ':': return refusal("option " + quoted(argv[optind - 1]) + " needs a value");
        default:
            // A short option is named by optopt; a long one only by its argument.
            if (optopt != 0)
                return refusal("unknown option " + quoted(std::string("-") + static_cast<char>(optopt)));
            return refusal("unknown option " + quoted(argv[optind - 1]));
        }
    }

    std::vector<std::string> files(argv + optind, argv + argc);
    if (!convert) {
        if (modeGiven || scaleGiven)
            return refusal(std::string(modeGiven ? "--mode" : "--scale") + " goes with --convert");
        if (files.size() != 1)
            return refusal("one file at a time, not " + std::to_string(files.size()));
        CommandLine line = only(CommandLine::Action::OpenFile);
        if (!fileKindOf(files[0], line.fileKind))
            return refusal("cannot tell what " + quoted(files[0]) + " is: a sprite is a .bas or a .png file");
        line.file = files[0];
        return line;
    }

    if (files.size() != 2)
        return refusal("--convert needs IN and OUT, not " + std::to_string(files.size()) +
                       (files.size() == 1 ? " file" : " files"));
    conversion.in = files[0];
    conversion.out = files[1];
    for (const auto& [name, kind] :
         {std::pair{&conversion.in, &conversion.inKind}, std::pair{&conversion.out, &conversion.outKind}})
        if (!fileKindOf(*name, *kind))
            return refusal("cannot tell what " + quoted(*name) + " is: a sprite is a .bas or a .png file");
    if (modeGiven && conversion.inKind == FileKind::Basic)
        return refusal("--mode is for a .png IN: a .bas file names its own mode");
    if (scaleGiven && conversion.inKind != FileKind::Png && conversion.outKind != FileKind::Png)
        return refusal("--scale is for a .png file, and neither IN nor OUT is one");
    CommandLine line = only(CommandLine::Action::Convert);
    line.conversion = conversion;
    return line;
}

std::string usageText()
{
    return "Usage: sprite-editor [FILE]\n"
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
           "  --scale N          each cell as N x N pixels in a .png, N from 1 to 64\n"
           "                     (default 1)\n"
           "  --help             show the usage and exit\n"
           "  --version          show the name and version and exit\n"
           "\n"
           "Exit status: 0 on success; 2 for a wrong command line or a file that is not a\n"
           "sprite, with the reason on standard error; 1 when OUT cannot be written.\n";
}

std::string versionText() { return "sprite-editor " SPRITE_EDITOR_VERSION "\n"; }

} // namespace sprite
