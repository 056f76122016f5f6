#include "console/console.h"
#include "flow/screens.h"

namespace sprite {

void waitForKey(Console& console)
{
    while (console.pollKey().empty()) {
    }
}

ScreenMode runModeMenu(Console& console)
{
    console.setTextColour(15);
    console.setTextPosition(1, 2);
    console.printText("Select screen mode for sprite:", true);
    console.setTextPosition(2, 2);
    console.printText("1:-SCREEN 13: 320x200: 256 colors", true);
    console.setTextPosition(3, 2);
    console.printText("2:-SCREEN 12: 640x480:  16 colors", true);

    for (;;) {
        const KeyString key = console.pollKey();
        if (key == "1") {
            // Already the current mode: the menu text stays until the title screen
            // writes over it.
            console.setMode(ScreenMode::Screen13);
            return ScreenMode::Screen13;
        }
        if (key == "2") {
            console.setMode(ScreenMode::Screen12);
            return ScreenMode::Screen12;
        }
    }
}

} // namespace sprite
