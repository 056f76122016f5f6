#include "flow/key_wait.h"

#include "console/console.h"

namespace sprite {

void waitForKey(Console& console)
{
    while (console.pollKey().empty()) {
    }
}

} // namespace sprite
