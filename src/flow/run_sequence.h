#pragma once

namespace sprite {

class Console;

// The whole program from the mode menu to its end; returns the process exit status.
int runSpriteEditor(Console& console);

} // namespace sprite
