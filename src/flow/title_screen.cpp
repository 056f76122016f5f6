#include "flow/title_screen.h"

#include "console/console.h"
#include "flow/key_wait.h"

namespace sprite {

// The first three lines are at least as long as the mode menu's lines on the same rows,
// so they cover the menu text that stays on the screen when the mode was kept.
void showTitleScreen(Console& console)
{
    console.setTextColour(7);
    console.setTextPosition(1, 2);
    console.printText("Use the arrow keys to change the", true);
    console.setTextPosition(2, 2);
    console.printText("grid size for the sprite.        ", true);
    console.setTextPosition(3, 2);
    console.printText("                                 ", true);

    // The package's contact, and two places that an installed copy really has: the
    // documentation directory (README, changelog, copyright) and the manual page. Each
    // line fits the 39 columns from column 2 of the 320 x 200 text grid.
    console.setTextColour(1);
    console.setTextPosition(20, 2);
    console.printText("author: sprite-editor@example.org", true);
    console.setTextColour(9);
    console.setTextPosition(21, 2);
    console.printText("web: file:/usr/share/doc/sprite-editor", true);
    console.setTextColour(11);
    console.setTextPosition(22, 2);
    console.printText("web: man:sprite-editor(1)", true);

    // The chooser and the editor print in this colour.
    console.setTextColour(15);
    waitForKey(console);
}

} // namespace sprite
