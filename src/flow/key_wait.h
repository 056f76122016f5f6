#pragma once

namespace sprite {

class Console;

// Polls until a key or a mouse button press arrives and discards it.
void waitForKey(Console& console);

} // namespace sprite
