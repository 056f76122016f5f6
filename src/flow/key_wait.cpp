#include "flow/key_wait.h"

#include "console/console.h"

namespace sprite {

void waitForKey(Console& console)
{
    // A click anywhere in the window counts as a key here.
    while (!answersAnyKey(console.pollInput())) {
    }
}

} // namespace sprite
