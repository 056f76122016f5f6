#pragma once

#include <string>
#include <string_view>

namespace sprite {

// When a text in a message gets quotes.
enum class Quotes {
    Always,   // a name or a value inside a sentence: "unknown option '--x'"
    IfNeeded, // a name that starts a message, as in "sword.bas:3: ...": plain names stay bare
};

// A file name, an argument or a piece of a file's content as it may appear in a message
// on a terminal, quoted the way the GNU tools quote names for the shell: in single
// quotes when it holds anything a shell would read specially, and with every control
// character (C0, DEL and C1) and every byte that is not part of valid UTF-8 written as a
// $'...' escape (\n, \t, \033, \302\233), so that no name and no file can move the
// cursor, clear the screen, set the title or forge a line of its own. Printable UTF-8
// stays as it is. The result, pasted into a shell, names the same bytes. On Windows a
// backslash, the path separator, needs no quotes.
std::string quotedForMessage(std::string_view text, Quotes quotes);

} // namespace sprite
