#include "console/host/end_signals.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

namespace sprite::host {
namespace {

std::atomic<bool> g_hangUp = false;
std::atomic<bool> g_terminate = false;
std::atomic<bool> g_interrupt = false;
std::atomic<int> g_ending{static_cast<int>(HostEnd::None)};

// The events of the wakes that exist; the handler runs on a thread of its own and sets
// each one. As on POSIX, a wake that goes away takes its event out of the table and waits
// until no handler is inside it before closing the event.
std::array<std::atomic<HANDLE>, EndSignalWake::kMaxWakes> g_wakes{};
std::atomic<int> g_handlersInside{0};
std::mutex g_wakesChanging; // never taken by the handler

void wakeAll()
{
    g_handlersInside.fetch_add(1);
    for (auto& slot : g_wakes)
        if (HANDLE event = slot.load())
            SetEvent(event);
    g_handlersInside.fetch_sub(1);
}

// A request to terminate, unless the run already ends on a hang-up.
void markTerminate()
{
    g_terminate = true;
    if (g_ending != static_cast<int>(HostEnd::HangUp))
        g_ending = static_cast<int>(HostEnd::Terminate);
    wakeAll();
}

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
    case CTRL_BREAK_EVENT: g_interrupt = true; break;
    case CTRL_CLOSE_EVENT:
        g_hangUp = true;
        g_ending = static_cast<int>(HostEnd::HangUp);
        break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: markTerminate(); return TRUE;
    default: return FALSE;
    }
    wakeAll();
    return TRUE;
}

} // namespace

void catchEndSignals() { SetConsoleCtrlHandler(markEvent, TRUE); }

bool noteSessionMessage(unsigned message, unsigned long long parameter)
{
    // The question is answered yes (by the window's default handling) and taken as a
    // request to terminate, which the run may carry out before the news comes.
    if (message == WM_QUERYENDSESSION) {
        markTerminate();
        return true;
    }
    if (message != WM_ENDSESSION)
        return false;
    // Another program said no and the session goes on; the run ends all the same.
    if (parameter == 0)
        return true;
    ActionBeforeSessionEnd::run();
    std::fflush(nullptr);
    ExitProcess(kTerminateStatus);
}

HostEnd takeEndSignal()
{
    HostEnd signal = HostEnd::None;
    if (g_interrupt.exchange(false))
        signal = HostEnd::Interrupt;
    if (g_terminate.exchange(false))
        signal = HostEnd::Terminate;
    if (g_hangUp.exchange(false))
        signal = HostEnd::HangUp;
    return signal;
}

// The console's control handler runs on a thread of its own whatever the others do.
void leaveEndSignalsToOtherThreads() {}

HostEnd endingSignalSoFar() { return static_cast<HostEnd>(g_ending.load()); }

EndSignalWake::EndSignalWake()
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (event == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "cannot make the event that wakes on end signals");
    const std::lock_guard lock(g_wakesChanging);
    for (std::size_t i = 0; i < g_wakes.size(); ++i) {
        if (g_wakes[i].load() != nullptr)
            continue;
        g_wakes[i].store(event);
        m_slot = static_cast<int>(i);
        return;
    }
    CloseHandle(event);
    throw std::system_error(ERROR_TOO_MANY_OPEN_FILES, std::system_category(), "too many waits on end signals");
}

EndSignalWake::~EndSignalWake()
{
    const std::lock_guard lock(g_wakesChanging);
    HANDLE event = g_wakes[static_cast<std::size_t>(m_slot)].exchange(nullptr);
    while (g_handlersInside.load() != 0)
        std::this_thread::yield();
    CloseHandle(event);
}

EndSignalWake::Woken EndSignalWake::wait(int timeoutMs, int)
{
    HANDLE event = g_wakes[static_cast<std::size_t>(m_slot)].load();
    const DWORD waited = WaitForSingleObject(event, timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
    return waited == WAIT_OBJECT_0 ? Woken::Wake : Woken::TimedOut;
}

void EndSignalWake::wake() { SetEvent(g_wakes[static_cast<std::size_t>(m_slot)].load()); }

int exitStatusOf(HostEnd reason)
{
    switch (reason) {
    case HostEnd::HangUp: return kHangUpStatus;
    case HostEnd::Terminate: return kTerminateStatus;
    case HostEnd::Interrupt: return kInterruptStatus;
    case HostEnd::DisplayLost: return 1;
    case HostEnd::None: break;
    }
    return 0;
}

} // namespace sprite::host
