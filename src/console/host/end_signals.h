#pragma once

namespace sprite::host {

// The ways in which the system or the user ends a program from outside it.
enum class EndSignal {
    None,
    HangUp,    // the terminal or the session went away
    Terminate, // a request to end, as at logout or shutdown
    Interrupt, // Ctrl+C in the terminal the program was started from
};

// From now on the end signals only leave a mark that they came; the program reads the
// marks while it waits for events, so nothing else runs while a signal is handled.
void catchEndSignals();

// The most pressing end signal that came since the last call (a hang-up before a
// request to terminate before an interrupt), or None; the marks are cleared.
EndSignal takeEndSignal();

// The exit status of a program that ended because of the signal, as a shell reports
// one that the signal killed: 128 plus the signal's number.
int exitStatusFor(EndSignal signal);

} // namespace sprite::host
