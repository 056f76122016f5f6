#pragma once

#include "console/screen_mode.h"
#include "editor/sprite.h"
#include "editor/sprite_set.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sprite {

// No sprite file comes near this: a set of 1,000 sprites of 16 x 16 cells of 255 is
// about 1.2 MB, and the largest sprite, 640 x 480 such cells, about 1.8 MB.
inline constexpr std::size_t kMaxSpriteFileBytes = 4 * 1024 * 1024;

// The sizes a sprite may have, as a refusal says them: those of the mode, "2 to 320
// cells wide and 2 to 200 high in mode 13", or with no mode known those of both, "2 to
// 320 cells wide and 2 to 200 high in mode 13, 2 to 640 and 2 to 480 in mode 12". A
// file of BASIC names its mode "SCREEN 13", which modeWord gives.
std::string spriteSizesText(std::optional<ScreenMode> mode, std::string_view modeWord = "mode");

// A sprite as a file holds it: the mode it was made in and its cells.
struct SpriteFile {
    ScreenMode mode = ScreenMode::Screen13;
    Sprite sprite;
};

// Why a file was refused: the line it concerns (counted from 1), or 0 for the file as a
// whole, and what is wrong.
struct FileRefusal {
    int line = 0;
    std::string reason;

    friend bool operator==(const FileRefusal&, const FileRefusal&) = default;
};

using SpriteFileResult = std::variant<SpriteFile, FileRefusal>;

// "FILE:LINE: reason", or "FILE: reason" for the file as a whole.
std::string describeRefusal(std::string_view fileName, const FileRefusal& refusal);

// Reads the exported BASIC file from its bytes. It takes what the export writer writes
// and what a person plausibly makes of it by hand: CR LF, LF or CR line ends, a missing last
// line end, a DOS end-of-file byte, extra blanks and tabs, keywords in any case, blank and
// comment lines anywhere, statements joined by ":", the array renamed or given as
// "1 TO n", values with or without blanks around them, empty ones (0, as BASIC reads
// them) and spread over DATA lines in any way. The SCREEN line gives the mode, the DIM
// line the size (up to the mode's screen) and the DATA values the cells row by row;
// every other statement is the loader's and is skipped. A refusal names the line of the
// statement or value that is wrong; every value is checked before they are counted. This
// reads a file of one array, whatever its name, and refuses a second DIM line;
// readExportedSet reads sets.
SpriteFileResult readExportedFile(std::string_view bytes);

// A set of sprites as a file holds it: the mode and the sprites, each with the name of
// its array, in the order of their DIM lines.
struct SetFile {
    ScreenMode mode = ScreenMode::Screen13;
    SpriteSet set;
    friend bool operator==(const SetFile&, const SetFile&) = default;
};

using SetFileResult = std::variant<SetFile, FileRefusal>;

// A file of one array or of several, in every form readExportedFile takes: each array
// takes the next width x height values in file order (all DATA values of the file are
// one stream, as READ sees them), row by row, the arrays in the order of their DIM lines.
// What a file of ExportWriter holds reads back as the same set. In a file of several
// arrays, a name that is no sprite's name (sprite_names.h), or one that an earlier DIM
// took, letter case aside, is refused on its DIM's line; a file of one array, which has
// always been read whatever its array's name, gives a name that no sprite can have (such
// as "data_1" or "print") as "pic". A type sign after a name ("pic%") is not part of it.
SetFileResult readExportedSet(std::string_view bytes);

} // namespace sprite
