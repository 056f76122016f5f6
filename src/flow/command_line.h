#pragma once

#include "console/screen_mode.h"

#include <string>
#include <string_view>

namespace sprite {

// The two kinds of file the program reads and writes, told apart by their names.
enum class FileKind { Basic, Png };

// A conversion from the command line: IN read, OUT written, no window.
struct Conversion {
    std::string in;
    FileKind inKind = FileKind::Basic;
    std::string out;
    FileKind outKind = FileKind::Png;
    ScreenMode mode = ScreenMode::Screen13; // of a sprite made from a picture
    int scale = 1;                          // pixels a cell, across and down, in a picture
};

// What the command line asks for.
struct CommandLine {
    enum class Action {
        RunEditor, // no arguments: the program as it always was
        OpenFile,  // one file, opened in the editor
        Convert,
        ShowHelp,
        ShowVersion,
        Refuse, // a wrong command line: error holds the one line saying what is wrong
    };
    Action action = Action::RunEditor;
    std::string file; // OpenFile
    FileKind fileKind = FileKind::Basic;
    int scale = 1; // OpenFile: pixels a cell, across and down, in a picture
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
