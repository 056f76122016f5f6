#include "console/host/end_signals.h"

#include <utility>

namespace sprite::host {

namespace {

// Set and read on the program's one thread: Windows hands the session's end to the
// window, which the program's own thread serves.
std::function<void()> g_action;

} // namespace

ActionBeforeSessionEnd::ActionBeforeSessionEnd(std::function<void()> action) { g_action = std::move(action); }

ActionBeforeSessionEnd::~ActionBeforeSessionEnd() { g_action = nullptr; }

void ActionBeforeSessionEnd::run()
{
    // Taken out first, so that the action runs once however the end comes.
    const std::function<void()> action = std::exchange(g_action, nullptr);
    if (action)
        action();
}

} // namespace sprite::host
