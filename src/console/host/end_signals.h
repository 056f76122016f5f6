#pragma once

#include <functional>

namespace sprite::host {

// The ways in which the system or the user ends a program from outside it.
enum class HostEnd {
    None,
    HangUp,      // the terminal or the session went away
    Terminate,   // a request to end, as at logout or shutdown
    Interrupt,   // Ctrl+C in the terminal the program was started from
    DisplayLost, // the window's display is gone (the window device tells that one)
};

// From now on the end signals only leave a mark that they came, and wake every
// EndSignalWake; the program reads the marks when it wakes, so nothing else runs while
// a signal is handled.
void catchEndSignals();

// A window message of a Windows session (message number and its first parameter). The
// question whether the session may end leaves the mark of a request to terminate, so
// that the run ends as it does on SIGTERM. The news that it ends cannot wait for that:
// the system ends the process as soon as the window has handled it, so the action set by
// an ActionBeforeSessionEnd runs there and then, and the process exits with the status
// of a request to terminate. True for those two messages. POSIX has no such messages
// and always says false.
bool noteSessionMessage(unsigned message, unsigned long long parameter);

// For as long as it lives, the action (writing what would be lost) runs when the session
// ends under the running program. One at a time; the action must not wait for the user.
class ActionBeforeSessionEnd {
public:
    explicit ActionBeforeSessionEnd(std::function<void()> action);
    ~ActionBeforeSessionEnd();
    ActionBeforeSessionEnd(const ActionBeforeSessionEnd&) = delete;
    ActionBeforeSessionEnd& operator=(const ActionBeforeSessionEnd&) = delete;

    // Runs the action that is set, if any. For the hosts.
    static void run();
};

// The most pressing end signal that came since the last call (a hang-up before a
// request to terminate before an interrupt), or None; the marks are cleared.
HostEnd takeEndSignal();

// The exit status of a program that ended because of the signal, as a shell reports
// one that the signal killed: 128 plus the signal's number.
int exitStatusOf(HostEnd reason);

// The most pressing signal that ends a run whatever it shows (a hang-up before a request
// to terminate) that has come since catchEndSignals, or None; never cleared, so that a
// watcher hears of it even when the program has taken the mark already. An interrupt is
// not one: while a question waits it only asks to close.
HostEnd endingSignalSoFar();

// The calling thread no longer takes the end signals, so that they interrupt the calls of
// the threads that still take them (a watcher thread leaves them to the main thread).
void leaveEndSignalsToOtherThreads();

// How a thread that sleeps hears of an end signal at once. Each thread that sleeps and
// must hear of the end holds a wake of its own, and the handlers wake every one that
// exists, so that no waiter takes another's wake-up. A wake says only that a signal may
// have come: the marks stay for takeEndSignal. On POSIX each wake is a non-blocking pipe
// that the handler writes one byte to; on Windows an event that the console's control
// handler sets.
class EndSignalWake {
public:
    // At most this many wakes exist at once.
    static constexpr int kMaxWakes = 8;

    enum class Woken {
        TimedOut,
        Wake,   // an end signal came, or wake() was called
        Source, // the descriptor given to wait() can be read
    };

    // Throws std::system_error when the system gives no pipe or event, or when
    // kMaxWakes wakes exist already.
    EndSignalWake();
    ~EndSignalWake();
    EndSignalWake(const EndSignalWake&) = delete;
    EndSignalWake& operator=(const EndSignalWake&) = delete;

    // Sleeps until this wake is woken, the host descriptor sourceDescriptor can be read
    // (POSIX only; -1 for none), or timeoutMs pass (below 0: no limit). A wake-up that
    // came before the call ends it at once; a wake-up is taken by the wait that reports it.
    Woken wait(int timeoutMs, int sourceDescriptor = -1);

    // Wakes the waiter without a signal (to stop a watcher thread, say). Any thread may
    // call it, and so may a signal handler.
    void wake();

private:
    int m_slot = -1;
};

} // namespace sprite::host
