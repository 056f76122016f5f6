#pragma once

#include "export/export_reader.h"
#include "export/png_picture.h"
#include "flow/command_line.h"

#include <iosfwd>
#include <string>
#include <variant>

namespace sprite {

// A file named on the command line, read and checked before anything else happens: an
// exported BASIC file gives a sprite in its mode; a picture, one pixel a cell, waits for
// a mode.
using LoadedFile = std::variant<SpriteFile, Picture>;

struct LoadResult {
    LoadedFile file;
    std::string refusal; // the message when the file was refused, else empty
};

// Reads and checks the file; a picture must be whole cells of scale x scale pixels. A refusal names the file, the line
// where there is one, and what is wrong: "sword.bas:3: the DATA hold 5 values; a 3 x 2 sprite needs 6".
LoadResult loadSpriteFile(const std::string& name, FileKind kind, int scale = 1);

// The sprite of a loaded file in a mode: a picture is mapped to the mode's colours.
SpriteFile spriteInMode(const LoadedFile& file, ScreenMode mode);

// --convert: reads IN, writes OUT the way every save writes a file, and returns the exit
// status, with what went wrong on the error stream.
int runConversion(const Conversion& conversion, std::ostream& errors);

} // namespace sprite
