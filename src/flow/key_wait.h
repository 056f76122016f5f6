#pragma once

namespace sprite {

class Console;

// Polls until a key arrives and discards it.
void waitForKey(Console& console);

} // namespace sprite
