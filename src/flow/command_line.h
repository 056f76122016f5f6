#pragma once

#include "console/screen_mode.h"
#include "export/sprite_sheet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprite {

// The two kinds of file the program reads and writes, told apart by their names.
enum class FileKind { Basic, Png };

// A file named on the command line, with the kind its name says.
struct SpriteFileName {
    std::string name;
    FileKind kind = FileKind::Basic;
    friend bool operator==(const SpriteFileName&, const SpriteFileName&) = default;
};

// What the options say of the pictures among the files read: all of it is for .png
// files, since a .bas file names its own mode, sprites and sizes.
struct PictureOptions {
    std::optional<ScreenMode> mode; // --mode; else a .bas file's, else the mode menu's
    int scale = 1;                  // --scale: pixels a cell, across and down
    std::string name;               // --name: the one picture's sprite, or its cells' base
    std::optional<CellSize> cell;   // --cell: the picture is a sheet of cells of this size
    friend bool operator==(const PictureOptions&, const PictureOptions&) = default;
};

// A conversion from the command line: the INs read as one set, OUT written, no window.
struct Conversion {
    std::vector<SpriteFileName> ins;
    SpriteFileName out;
    PictureOptions pictures;
    int columns = 0; // --columns: the cells a row of a sheet; 0 for all in one row
};

// A blank sprite to start the editor on: --new WxH.
struct NewSprite {
    ScreenMode mode = ScreenMode::Screen13; // --mode, else 13
    CellSize size;
    std::string name; // --name, else empty for "pic"
    friend bool operator==(const NewSprite&, const NewSprite&) = default;
};

// What the command line asks for.
struct CommandLine {
    enum class Action {
        RunEditor, // no arguments: the program as it always was
        OpenFiles, // files opened as one set in the editor
        NewSprite, // the editor started on a blank sprite
        Convert,
        ShowHelp,
        ShowVersion,
        Refuse, // a wrong command line: error holds the one line saying what is wrong
    };
    Action action = Action::RunEditor;
    std::vector<SpriteFileName> files; // OpenFiles
    PictureOptions pictures;           // OpenFiles
    NewSprite newSprite;               // NewSprite
    Conversion conversion;
    std::string error;
};

// Parses the arguments with getopt_long. It resets getopt's state first, so it can be
// called more than once; it prints nothing.
CommandLine parseCommandLine(int argc, char* const argv[]);

// The kind a name says, from its extension in any case: ".bas" or ".png".
bool fileKindOf(std::string_view name, FileKind& kind);

// The text of --help and of --version, each ending in a line end.
std::string usageText();
std::string versionText();
// The line that follows a wrong command line's message on standard error.
inline constexpr std::string_view kTryHelp = "Try 'sprite-editor --help'.";

// Exit statuses of the command line's own work.
inline constexpr int kExitWrongUse = 2;    // a wrong command line, or a file that is not a sprite
inline constexpr int kExitCannotWrite = 1; // OUT of a conversion could not be written

} // namespace sprite
