#include "console/host/end_signals.h"

#include "console/host/clock.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace sprite::host {
namespace {

volatile std::sig_atomic_t g_hangUp = 0;
volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_interrupt = 0;
std::atomic<int> g_ending{static_cast<int>(HostEnd::None)};

// The pipes of the wakes that exist. The handler reads only the write ends, through
// lock-free atomics; a wake that goes away first takes its write end out of the table
// and then waits until no handler is inside it before closing the pipe, so that a
// handler never writes to a descriptor number that has been closed and used again.
struct WakeSlot {
    std::atomic<int> writeEnd{-1};
    int readEnd = -1;
    bool used = false;
};
static_assert(std::atomic<int>::is_always_lock_free);
std::array<WakeSlot, EndSignalWake::kMaxWakes> g_wakes;
std::atomic<int> g_handlersInside{0};
std::mutex g_wakesChanging; // never taken by the handler

void wakeAll()
{
    g_handlersInside.fetch_add(1);
    const char byte = 0;
    for (WakeSlot& slot : g_wakes) {
        const int fd = slot.writeEnd.load();
        // A full pipe holds a wake-up already, so a failed write loses nothing.
        if (fd >= 0)
            (void)!::write(fd, &byte, 1);
    }
    g_handlersInside.fetch_sub(1);
}

// Only a flag is set and the waiters woken: the handler may run between any two
// instructions of the program, so it calls nothing but write().
void markSignal(int number)
{
    const int savedErrno = errno;
    switch (number) {
    case SIGHUP:
        g_hangUp = 1;
        g_ending.store(static_cast<int>(HostEnd::HangUp));
        break;
    case SIGTERM:
        g_terminate = 1;
        if (g_ending.load() != static_cast<int>(HostEnd::HangUp))
            g_ending.store(static_cast<int>(HostEnd::Terminate));
        break;
    case SIGINT: g_interrupt = 1; break;
    default: break;
    }
    wakeAll();
    errno = savedErrno;
}

std::system_error lastError(const char* what) { return std::system_error(errno, std::generic_category(), what); }

// Empties a wake's pipe; true when it held a wake-up.
bool drain(int readEnd)
{
    bool any = false;
    char bytes[64];
    for (;;) {
        const ssize_t got = ::read(readEnd, bytes, sizeof bytes);
        if (got > 0) {
            any = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return any;
    }
}

void catchSignal(int number)
{
    struct sigaction action {};
    action.sa_handler = markSignal;
    sigemptyset(&action.sa_mask);
    // Calls in progress go on; a thread that sleeps hears of the signal through its wake.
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

bool noteSessionMessage(unsigned, unsigned long long) { return false; }

HostEnd takeEndSignal()
{
    HostEnd signal = HostEnd::None;
    if (g_interrupt)
        signal = HostEnd::Interrupt;
    if (g_terminate)
        signal = HostEnd::Terminate;
    if (g_hangUp)
        signal = HostEnd::HangUp;
    g_hangUp = 0;
    g_terminate = 0;
    g_interrupt = 0;
    return signal;
}

void leaveEndSignalsToOtherThreads()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

HostEnd endingSignalSoFar() { return static_cast<HostEnd>(g_ending.load()); }

EndSignalWake::EndSignalWake()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw lastError("cannot make the pipe that wakes on end signals");
    const std::lock_guard lock(g_wakesChanging);
    for (std::size_t i = 0; i < g_wakes.size(); ++i) {
        WakeSlot& slot = g_wakes[i];
        if (slot.used)
            continue;
        slot.used = true;
        slot.readEnd = ends[0];
        slot.writeEnd.store(ends[1]);
        m_slot = static_cast<int>(i);
        return;
    }
    ::close(ends[0]);
    ::close(ends[1]);
    throw std::system_error(EMFILE, std::generic_category(), "too many waits on end signals");
}

EndSignalWake::~EndSignalWake()
{
    const std::lock_guard lock(g_wakesChanging);
    WakeSlot& slot = g_wakes[static_cast<std::size_t>(m_slot)];
    const int writeEnd = slot.writeEnd.exchange(-1);
    while (g_handlersInside.load() != 0)
        std::this_thread::yield();
    ::close(writeEnd);
    ::close(slot.readEnd);
    slot.readEnd = -1;
    slot.used = false;
}

EndSignalWake::Woken EndSignalWake::wait(int timeoutMs, int sourceDescriptor)
{
    const int readEnd = g_wakes[static_cast<std::size_t>(m_slot)].readEnd;
    const double deadlineMs = monotonicMs() + timeoutMs;
    for (;;) {
        pollfd watched[2] = {{readEnd, POLLIN, 0}, {sourceDescriptor, POLLIN, 0}};
        int waitMs = -1;
        if (timeoutMs >= 0) {
            const double leftMs = deadlineMs - monotonicMs();
            waitMs = leftMs > 0 ? static_cast<int>(leftMs + 0.999) : 0;
        }
        const int ready = ::poll(watched, sourceDescriptor >= 0 ? 2 : 1, waitMs);
        if (ready < 0 && errno != EINTR)
            throw lastError("cannot wait for events");
        // A signal that interrupts the sleep has written its byte before poll returns.
        if (ready > 0 || (ready < 0 && errno == EINTR)) {
            if (drain(readEnd))
                return Woken::Wake;
            if ((watched[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                return Woken::Source;
            continue;
        }
        if (waitMs == 0 || monotonicMs() >= deadlineMs)
            return Woken::TimedOut;
    }
}

void EndSignalWake::wake()
{
    const char byte = 0;
    (void)!::write(g_wakes[static_cast<std::size_t>(m_slot)].writeEnd.load(), &byte, 1);
}

int exitStatusOf(HostEnd reason)
{
    switch (reason) {
    case HostEnd::HangUp: return 128 + SIGHUP;
    case HostEnd::Terminate: return 128 + SIGTERM;
    case HostEnd::Interrupt: return 128 + SIGINT;
    case HostEnd::DisplayLost: return 1;
    case HostEnd::None: break;
    }
    return 0;
}

} // namespace sprite::host
