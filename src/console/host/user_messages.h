#pragma once

#include <string_view>

namespace sprite::host {

// Gives the program's standard output and error somewhere to go. A POSIX process has
// them from the start. A windowed Windows program has none unless its starter gave it
// some (a redirection, the console companion); started from a console it writes to that
// console, which it attaches to here; started from Explorer, a shortcut or a drop it has
// none, and its messages become message boxes.
void connectStandardStreams();

enum class MessageKind {
    Refusal, // the program ends because of it
    Notice,  // something the user must know, such as where a sprite was kept
    // said while the program may not wait for the user (the session ends): standard
    // error only
    Unattended,
};

// Says the text (one or more lines, without the last line end) on standard error, and,
// where standard error reaches nobody, in a message box that waits for the user.
void tellUser(std::string_view text, MessageKind kind);

} // namespace sprite::host
