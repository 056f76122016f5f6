#include "flow/final_screen.h"

#include "console/console.h"
#include "flow/key_wait.h"

namespace sprite {

// The name is shown exactly as the file was created: on a case-sensitive file system
// an upper-cased name would name another file.
void showFinalScreen(Console& console, const std::string& fileName)
{
    const ScopedCloseAction closeEnds(console, CloseAction::EndProgram);
    console.setTextColour(7);
    console.setTextPosition(4, 1);
    console.printText(fileName);
    console.printText(" saved to:", true);
    console.runCommand("cd");
    waitForKey(console);
}

} // namespace sprite
