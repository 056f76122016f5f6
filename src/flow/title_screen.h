#pragma once

namespace sprite {

class Console;

// The title screen's instructions and credits, then a key wait.
void showTitleScreen(Console& console);

} // namespace sprite
