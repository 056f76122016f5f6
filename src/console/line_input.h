#pragma once

#include "console/key_string.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sprite {

// The line editor of a line input, without the screen: the line, the editing cursor
// (a position from 0 to the line's length) and the insert flag, changed key by key.
class LineInput {
public:
    static constexpr std::size_t kLongestLine = 255;

    enum class Outcome {
        Editing, // the key was handled; editing goes on
        Entered, // Enter ended the editing
        Break,   // Ctrl+C or Ctrl+Break
    };
    struct KeyEffect {
        Outcome outcome = Outcome::Editing;
        bool bell = false; // a refused character, or a key without an editing function
        friend bool operator==(const KeyEffect&, const KeyEffect&) = default;
    };

    KeyEffect handleKey(const KeyString& key);

    const std::string& line() const { return m_line; }
    std::size_t cursor() const { return m_cursor; }
    bool insertMode() const { return m_insert; }

private:
    enum class Action {
        None,
        Character,
        Backspace,
        Delete,
        Left,
        Right,
        Home,
        End,
        WordLeft,
        WordRight,
        DeleteToEnd,
        Clear,
        ToggleInsert,
        Tab,
        Enter,
        LineFeed,
        Break,
    };
    static Action actionOf(const KeyString& key);
    static bool turnsInsertOff(Action action);
    // Writes one character at the cursor as a typed one; false when the line is full.
    bool put(char c);

    std::string m_line;
    std::size_t m_cursor = 0;
    bool m_insert = false;
};

// The answer that a line input takes from an entered line, or nothing when the line is
// refused ("Redo from start"): a quoted text, or everything up to the first comma less
// its trailing blanks, with nothing but blanks, tabs and line feeds after it.
std::optional<std::string> takeAnswer(std::string_view line);

} // namespace sprite
