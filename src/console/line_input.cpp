#include "console/line_input.h"

#include "console/console.h"

#include <vector>

namespace sprite {

namespace {

bool isWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

} // namespace

// ---------------------------------------------------------------------------------------
// The editor

LineInput::Action LineInput::actionOf(const KeyString& key)
{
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
        default: return Action::None;
        }
    }
    if (key.size() != 1)
        return Action::None;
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
    if (turnsInsertOff(action))
        m_insert = false;
    KeyEffect effect;
    switch (action) {
    case Action::None: effect.bell = true; break;
    case Action::Character: effect.bell = !put(key[0]); break;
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
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        answer = line.substr(at + 1, end - at - 1);
        at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        const std::size_t comma = line.find(',', at);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        answer = line.substr(at, end - at);
        while (!answer.empty() && answer.back() == ' ')
            answer.pop_back();
        at = end;
    }
    skip();
    if (at < line.size())
        return std::nullopt;
    return answer;
}

// ---------------------------------------------------------------------------------------
// The echo on the screen

namespace {

// Shows the line being edited from the text position where the prompt ended. The
// cells of the line are laid out once, as the characters first reach them, so that a
// line that wraps past the bottom of the scroll region scrolls the screen exactly once
// per new row, and the remembered cells move up with it.
class LineEcho {
public:
    explicit LineEcho(Console& console)
        : m_console(console)
        , m_before{console.textRow(), console.textColumn() - 1}
    {
    }

    void show(const LineInput& editor)
    {
        hideCursor();
        const std::string& line = editor.line();
        for (std::size_t i = 0; i < line.size(); ++i)
            drawCharacter(i, line[i]);
        // Cells that held characters of a longer line are blanked; cells the line never
        // reached keep whatever was on the screen.
        for (std::size_t i = line.size(); i < m_shownLength; ++i)
            drawCharacter(i, ' ');
        m_shownLength = line.size();
        showCursor(cellAt(editor.cursor()), editor.insertMode());
    }

    void hideCursor()
    {
        if (m_cursor)
            xorCursor();
        m_cursor.reset();
    }

    // The text position of the cursor's cell.
    void placeAtCursor(const LineInput& editor)
    {
        const Cell cell = cellAt(editor.cursor());
        m_console.placeTextPosition(cell.row, cell.column);
    }

    // The text position just behind the last character of the line.
    void placeBehindLine(const LineInput& editor)
    {
        const Cell last = editor.line().empty() ? m_before : cellAt(editor.line().size() - 1);
        m_console.placeTextPosition(last.row, last.column + 1);
    }

private:
    struct Cell {
        int row;
        int column;
    };

    Cell cellAt(std::size_t index)
    {
        const ModeGeometry& geometry = m_console.geometry();
        while (m_cells.size() <= index) {
            const Cell previous = m_cells.empty() ? m_before : m_cells.back();
            if (previous.column < geometry.columns) {
                m_cells.push_back({previous.row, previous.column + 1});
                continue;
            }
            const int bottom = geometry.rows - 1;
            if (previous.row >= bottom) {
                m_console.placeTextPosition(previous.row, geometry.columns + 1);
                m_console.lineEnd();
                // The scroll moved the region's rows up; the last row stays where it is.
                auto moveUp = [bottom](Cell& cell) {
                    if (cell.row <= bottom)
                        --cell.row;
                };
                moveUp(m_before);
                for (Cell& cell : m_cells)
                    moveUp(cell);
                m_cells.push_back({bottom, 1});
            } else {
                m_cells.push_back({previous.row + 1, 1});
            }
        }
        return m_cells[index];
    }

    void drawCharacter(std::size_t index, char c)
    {
        const Cell cell = cellAt(index);
        if (cell.row < 1)
            return; // scrolled off the top
        m_console.placeTextPosition(cell.row, cell.column);
        m_console.printWithoutFitTest(std::string_view(&c, 1));
    }

    // The cursor is a bar across the bottom of the cell; with the insert flag on it fills
    // the lower half, so the user sees which way typing will go.
    void showCursor(Cell cell, bool insert)
    {
        const int height = m_console.geometry().cellHeightPx;
        m_cursor = cell;
        m_cursorFirstRow = insert ? height / 2 : height - 2;
        m_cursorColour = m_console.textColour();
        xorCursor();
    }

    void xorCursor()
    {
        const int height = m_console.geometry().cellHeightPx;
        m_console.xorCell(m_cursor->row, m_cursor->column, m_cursorFirstRow, height - 1, m_cursorColour);
    }

    Console& m_console;
    Cell m_before; // the cell before the first one: where the prompt ended
    std::vector<Cell> m_cells;
    std::size_t m_shownLength = 0;
    std::optional<Cell> m_cursor;
    int m_cursorFirstRow = 0;
    int m_cursorColour = 0;
};

} // namespace

std::string Console::lineInput(std::string_view prompt)
{
    for (;;) {
        printWithoutFitTest(prompt);
        LineInput editor;
        LineEcho echo(*this);
        echo.show(editor);
        LineInput::Outcome outcome = LineInput::Outcome::Editing;
        while (outcome == LineInput::Outcome::Editing) {
            const KeyString key = pollKey();
            if (key.empty())
                continue;
            const LineInput::KeyEffect effect = editor.handleKey(key);
            if (effect.bell)
                bell();
            outcome = effect.outcome;
            if (outcome == LineInput::Outcome::Editing)
                echo.show(editor);
        }
        echo.hideCursor();
        if (outcome == LineInput::Outcome::Break) {
            echo.placeBehindLine(editor);
            breakStop();
        }
        echo.placeAtCursor(editor);
        lineEnd();
        if (std::optional<std::string> answer = takeAnswer(editor.line()))
            return *answer;
        lineEnd();
        printWithoutFitTest("Redo from start", true);
    }
}

} // namespace sprite
