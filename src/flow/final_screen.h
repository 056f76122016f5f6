#pragma once

#include <string>

namespace sprite {

class Console;

// The final screen after a final save: the name, " saved to:", the current directory
// and a key wait. The program ends after it.
void showFinalScreen(Console& console, const std::string& fileName);

} // namespace sprite
