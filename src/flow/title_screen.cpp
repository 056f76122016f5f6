#include "flow/title_screen.h"

#include "console/console.h"
#include "flow/credits.h"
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

    const CreditLines credits = creditLinesOf(thisBuild());
    console.setTextColour(1);
    console.setTextPosition(20, 2);
    console.printText(credits.author, true);
    console.setTextColour(9);
    console.setTextPosition(21, 2);
    console.printText(credits.web, true);
    console.setTextColour(11);
    console.setTextPosition(22, 2);
    console.printText(credits.secondWeb, true);

    // The chooser and the editor print in this colour.
    console.setTextColour(15);
    waitForKey(console);
}

} // namespace sprite
