#include "flow/mode_menu.h"

#include "console/console.h"

namespace sprite {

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
        for (const ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
            // Screen13 is already the current mode: its menu text stays until the title
            // screen writes over it.
            if (key == KeyString(1, menuKeyOf(mode))) {
                console.setMode(mode);
                return mode;
            }
        }
    }
}

} // namespace sprite
