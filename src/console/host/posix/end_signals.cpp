#include "console/host/end_signals.h"

#include <csignal>
#include <signal.h>

namespace sprite::host {
namespace {

volatile std::sig_atomic_t g_hangUp = 0;
volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_interrupt = 0;

// Only a flag is set: the handler may run between any two instructions of the program.
void markSignal(int number)
{
    switch (number) {
    case SIGHUP: g_hangUp = 1; break;
    case SIGTERM: g_terminate = 1; break;
    case SIGINT: g_interrupt = 1; break;
    default: break;
    }
}

void catchSignal(int number)
{
    struct sigaction action {};
    action.sa_handler = markSignal;
    sigemptyset(&action.sa_mask);
    // Calls in progress go on; the mark is read at the next wait for events, which never
    // sleeps longer than a few tens of milliseconds.
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

} // namespace

void catchEndSignals()
{
    catchSignal(SIGHUP);
    catchSignal(SIGTERM);
    catchSignal(SIGINT);
}

EndSignal takeEndSignal()
{
    EndSignal signal = EndSignal::None;
    if (g_interrupt)
        signal = EndSignal::Interrupt;
    if (g_terminate)
        signal = EndSignal::Terminate;
    if (g_hangUp)
        signal = EndSignal::HangUp;
    g_hangUp = 0;
    g_terminate = 0;
    g_interrupt = 0;
    return signal;
}

int exitStatusFor(EndSignal signal)
{
    switch (signal) {
    case EndSignal::HangUp: return 128 + SIGHUP;
    case EndSignal::Terminate: return 128 + SIGTERM;
    case EndSignal::Interrupt: return 128 + SIGINT;
    case EndSignal::None: break;
    }
    return 0;
}

} // namespace sprite::host
