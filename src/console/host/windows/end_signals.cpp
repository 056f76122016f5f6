#include "console/host/end_signals.h"

#include <windows.h>

#include <atomic>

namespace sprite::host {
namespace {

std::atomic<bool> g_hangUp = false;
std::atomic<bool> g_terminate = false;
std::atomic<bool> g_interrupt = false;

// The exit statuses a shell reports for the POSIX signals of the same meaning, so that a
// script sees the same number on both hosts.
constexpr int kHangUpStatus = 128 + 1;
constexpr int kTerminateStatus = 128 + 15;
constexpr int kInterruptStatus = 128 + 2;

// Windows calls this on a thread of its own; only a mark is left, which the program reads
// at its next wait for events. A windowed program hears of a logout through its window
// instead; these reach it when it was started from a console.
BOOL WINAPI markEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: g_interrupt = true; return TRUE;
    case CTRL_CLOSE_EVENT: g_hangUp = true; return TRUE;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: g_terminate = true; return TRUE;
    default: return FALSE;
    }
}

} // namespace

void catchEndSignals() { SetConsoleCtrlHandler(markEvent, TRUE); }

EndSignal takeEndSignal()
{
    EndSignal signal = EndSignal::None;
    if (g_interrupt.exchange(false))
        signal = EndSignal::Interrupt;
    if (g_terminate.exchange(false))
        signal = EndSignal::Terminate;
    if (g_hangUp.exchange(false))
        signal = EndSignal::HangUp;
    return signal;
}

int exitStatusFor(EndSignal signal)
{
    switch (signal) {
    case EndSignal::HangUp: return kHangUpStatus;
    case EndSignal::Terminate: return kTerminateStatus;
    case EndSignal::Interrupt: return kInterruptStatus;
    case EndSignal::None: break;
    }
    return 0;
}

} // namespace sprite::host
