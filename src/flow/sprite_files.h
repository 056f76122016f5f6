#pragma once

#include "editor/sprite_set.h"
#include "export/export_reader.h"
#include "export/png_picture.h"
#include "export/sprite_sheet.h"
#include "flow/command_line.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sprite {

// A picture among the opened files, waiting for the mode that maps its colours: its
// cells, one pixel a cell, and where its sprites lie on it, with their names.
struct WaitingPicture {
    Picture cells;
    std::vector<SheetPlace> places;
    bool dropBlankEnd = false; // cut into cells by --cell: blank cells at the end are none
};

// The files named on the command line, read and checked before anything else happens:
// the sprites of each .bas file and the pictures, in the order of the files.
struct OpenedFiles {
    // The mode the files fix: the .bas files', or --mode's for the pictures, or mode 12
    // for a picture of a sprite larger than mode 13's screen; none when pictures alone
    // leave it to the mode menu.
    std::optional<ScreenMode> mode;
    std::vector<std::variant<SpriteSet, WaitingPicture>> parts;
};

struct OpenResult {
    OpenedFiles opened;
    std::string refusal; // the message when a file was refused, else empty
};

// Reads and checks the files as one set, each sprite of a size its mode's sprites can
// have: a .bas file's sprites of its own mode, a picture's of the mode fixed before it,
// else of either, a sprite larger than mode 13's screen fixing mode 12. A picture of one
// sprite is named "pic" when it is the only file, else after its file
// (nameFromFileName), or --name; the cells of --cell after the file or --name, numbered;
// a sheet's sprites by its text. A .bas file of another mode than an earlier one, or
// than --mode, is refused. A refusal is one line that names the file, the line where
// there is one, and what is wrong:
// "sprite-editor: sword.bas:3: the DATA hold 5 values; a 3 x 2 sprite needs 6".
OpenResult openSpriteFiles(const std::vector<SpriteFileName>& files, const PictureOptions& options = {});

// The same for one file whose bytes are read already.
OpenResult openSpriteBytes(const SpriteFileName& file, std::string_view bytes, const PictureOptions& options = {});

// The files of --new: one sprite of the size and mode, every cell 0, named as --name
// says or "pic", opened as if a file held it.
OpenedFiles blankSprite(const NewSprite& sprite);

// One file alone, a picture of scale x scale pixels a cell.
OpenResult loadSpriteFile(const std::string& name, FileKind kind, int scale = 1);

// The set of the opened files in a mode: each picture mapped to the mode's colours, the
// blank cells at the end of a sheet cut by --cell dropped (its first cell stays), and a
// name that an earlier sprite of the set has taken given the next free number
// (nextFreeName), so that two files of one "pic" give "pic" and "pic2".
SpriteSet setInMode(const OpenedFiles& opened, ScreenMode mode);

// --convert: reads the INs as one set, writes OUT the way every save writes a file, and
// returns the exit status, with what went wrong on the error stream. Pictures among the
// INs take --mode, else the mode of the .bas files, else mode 12 for a sprite larger
// than mode 13's screen, else mode 13.
int runConversion(const Conversion& conversion, std::ostream& errors);

} // namespace sprite
