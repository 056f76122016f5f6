/*
 * Turns key strings into edits of a single line held in memory, and takes the answer out of a
 * finished line. Each key is first classified as an action, which may clear the insert flag, and
 * then changes the line, the cursor or both; text goes in through one routine that enforces the
 * length limit. The cursor stays between 0 and the line's length throughout. Ending the edit is
 * only reported to the caller: the line keeps its text. The answer is parsed separately, from the
 * text alone.
 */
#include "console/line_input.h"

namespace sprite {

namespace {

// Plain ASCII ranges, so an underscore or a code above 127 separates words.
bool isWordCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

} // namespace

LineInput::Action LineInput::actionOf(const KeyString& key)
{
    // Both bytes are tested because character 0 marks a scan code. The cast below is needed for
    // codes with the high bit set, such as ShiftInsert, which a signed char would make negative.
    if (key.size() == 2 && key[0] == '\0') {
        switch (static_cast<unsigned char>(key[1])) {
        case keys::Left: return Action::Left;
        case keys::Right: return Action::Right;
        case keys::Home: return Action::Home;
        case keys::End: return Action::End;
        case keys::CtrlLeft: return Action::WordLeft;
        case keys::CtrlRight: return Action::WordRight;
        case keys::CtrlEnd: return Action::DeleteToEnd;
        case keys::Insert: return Action::ToggleInsert;
        case keys::Delete: return Action::Delete;
        case keys::CtrlBreak: return Action::Break;
        // The keyboard gives these keys codes of their own for the editor, where a PC
        // gives the codes of Ins, Del, Ctrl+R and Ctrl+E; a line entry takes them as
        // those keys.
        case keys::ShiftInsert: return Action::ToggleInsert;
        case keys::ShiftDelete: return Action::Delete;
        case keys::CtrlShiftR: return Action::ToggleInsert;
        case keys::CtrlShiftE: return Action::DeleteToEnd;
        default: return Action::None;
        }
    }
    if (key.size() != 1)
        return Action::None;
    // Unsigned, so that codes 128 to 255 pass the control test at the end and count as characters.
    const auto code = static_cast<unsigned char>(key[0]);
    switch (code) {
    case keys::Backspace: return Action::Backspace;
    case keys::Tab: return Action::Tab;
    case keys::Enter: return Action::Enter;
    case keys::LineFeed: return Action::LineFeed;
    case keys::CtrlC: return Action::Break;
    case keys::Esc:
    case keys::CtrlU: return Action::Clear;
    case keys::CtrlRightBracket: return Action::Left;
    case keys::CtrlBackslash: return Action::Right;
    case keys::CtrlK: return Action::Home;
    case keys::CtrlN: return Action::End;
    case keys::CtrlB: return Action::WordLeft;
    case keys::CtrlF: return Action::WordRight;
    case keys::CtrlE: return Action::DeleteToEnd;
    case keys::CtrlR: return Action::ToggleInsert;
    default: break;
    }
    // The other control characters have no editing function and are not stored: they
    // would show as odd glyphs and make a file name that no one can type again.
    return code < 32 || code == 127 ? Action::None : Action::Character;
}

// Typing, Tab, Backspace and Delete keep the flag, so an insertion can go on across them.
bool LineInput::turnsInsertOff(Action action)
{
    switch (action) {
    case Action::Enter:
    case Action::Home:
    case Action::End:
    case Action::Left:
    case Action::Right:
    case Action::WordLeft:
    case Action::WordRight:
    case Action::DeleteToEnd:
    case Action::Clear:
    case Action::LineFeed:
    case Action::Break: return true;
    default: return false;
    }
}

bool LineInput::put(char c)
{
    // At the end of the line there is nothing to overwrite, so both modes grow it. Overwriting
    // still works in a full line of 255 characters, since the length stays the same.
    if (m_insert || m_cursor == m_line.size()) {
        if (m_line.size() >= kLongestLine)
            return false;
        m_line.insert(m_cursor, 1, c);
    } else {
        m_line[m_cursor] = c;
    }
    ++m_cursor;
    return true;
}

LineInput::KeyEffect LineInput::handleKey(const KeyString& key)
{
    if (key.empty())
        return {};
    const Action action = actionOf(key);
    // Must come before the switch: Right at the line's end calls put() with the flag already off.
    if (turnsInsertOff(action))
        m_insert = false;
    KeyEffect effect;
    switch (action) {
    case Action::None: effect.bell = true; break;
    case Action::Character: effect.bell = !put(key[0]); break;
    // At position 0 there is nothing to the left, so the first character goes instead, as with
    // Delete.
    case Action::Backspace:
        if (m_cursor > 0)
            m_line.erase(--m_cursor, 1);
        else if (!m_line.empty())
            m_line.erase(0, 1);
        break;
    case Action::Delete:
        if (m_cursor < m_line.size())
            m_line.erase(m_cursor, 1);
        break;
    case Action::Left:
        if (m_cursor > 0)
            --m_cursor;
        break;
    case Action::Right:
        if (m_cursor < m_line.size())
            ++m_cursor;
        else
            effect.bell = !put(' ');
        break;
    case Action::Home: m_cursor = 0; break;
    case Action::End: m_cursor = m_line.size(); break;
    // Separators first, then the word: in "ab cd " the cursor goes from 6 to 5, then to 3.
    case Action::WordLeft:
        while (m_cursor > 0 && !isWordCharacter(m_line[m_cursor - 1]))
            --m_cursor;
        while (m_cursor > 0 && isWordCharacter(m_line[m_cursor - 1]))
            --m_cursor;
        break;
    case Action::WordRight:
        while (m_cursor < m_line.size() && isWordCharacter(m_line[m_cursor]))
            ++m_cursor;
        while (m_cursor < m_line.size() && !isWordCharacter(m_line[m_cursor]))
            ++m_cursor;
        break;
    case Action::DeleteToEnd: m_line.erase(m_cursor); break;
    case Action::Clear:
        m_line.clear();
        m_cursor = 0;
        break;
    case Action::ToggleInsert: m_insert = !m_insert; break;
    case Action::Tab:
        // Writes at least one blank: from 3 it goes to 8, from 8 to 16. With insert off the blanks
        // overwrite text, and those written before the line fills up stay.
        do {
            if (!put(' ')) {
                effect.bell = true;
                break;
            }
        } while (m_cursor % 8 != 0);
        break;
    case Action::Enter: effect.outcome = Outcome::Entered; break;
    case Action::LineFeed: break;
    case Action::Break: effect.outcome = Outcome::Break; break;
    }
    return effect;
}

std::optional<std::string> takeAnswer(std::string_view line)
{
    std::size_t at = 0;
    auto skip = [&] {
        while (at < line.size() && isSkipped(line[at]))
            ++at;
    };
    skip();
    std::string answer;
    if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        // Without a closing quote the text runs to the end of the line. Commas and blanks inside
        // quotes are kept.
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        answer = line.substr(at + 1, end - at - 1);
        at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        const std::size_t comma = line.find(',', at);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        answer = line.substr(at, end - at);
        // Only blanks are trimmed here; a trailing tab stays in the answer.
        while (!answer.empty() && answer.back() == ' ')
            answer.pop_back();
        at = end;
    }
    skip();
    // An unquoted "a,b" stops at its comma and is refused, as is anything but blanks, tabs and
    // line feeds after a closing quote. An empty line gives an empty answer, not a refusal.
    if (at < line.size())
        return std::nullopt;
    return answer;
}

} // namespace sprite
