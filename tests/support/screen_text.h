#pragma once

#include "console/console.h"

#include <functional>
#include <optional>
#include <string>

namespace sprite::test {

// The text shown on one text row (counted from 1), read back from the frame: each cell
// that holds a glyph of the mode's font in any colour on colour 0 gives that glyph's
// character, a cell of colour 0 alone gives a blank, and anything else gives "?".
// Blanks at the end of the row are left out.
std::string rowText(const Console& console, int row);

// The character in one text cell, read back in the same way.
char cellCharacter(const Console& console, int row, int column);

// The same for a frame kept from earlier, with the cell height of its mode (8 or 16).
std::string rowText(const Frame& frame, int cellHeightPx, int row);
char cellCharacter(const Frame& frame, int cellHeightPx, int row, int column);

// Runs the body as a program in Screen13 on a scripted device, with a key ready for the
// error stop's wait, and returns the 25 text rows of its last screen as one string of
// 40 characters a row, so that a message wrapped over several rows reads whole.
std::string programScreen(const std::function<void(Console&)>& body);

// Runs a whole program on a scripted device: its exit status once it has ended, or
// nothing when it waited for a key after the script had run out.
std::optional<int> runUntilItWaits(const std::function<int()>& program);
// The same for the program from its mode menu.
std::optional<int> runUntilItWaits(Console& console);

} // namespace sprite::test
