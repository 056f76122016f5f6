/*
 * Puts the program's console calls through to the screen, the key queue and the files. Calls that
 * draw or place text first require a mode to be set, and colours and positions are checked against
 * that mode's geometry before the screen changes. Line input is built from the same parts: it
 * polls keys, echoes the edited line and asks again until the answer is accepted or a break is
 * thrown.
 */
#include "console/console.h"

#include "console/host/process.h"
#include "console/line_echo.h"
#include "console/line_input.h"

namespace sprite {

Console::Console(Device& device)
    : m_device(device)
{
    // The program never changes its directory, so this is the directory it works in for
    // the whole run, kept in case the directory is removed while the program runs.
    if (auto current = host::currentDirectory())
        m_startDirectory = std::move(*current);
}

Console::~Console() = default;

// ---------------------------------------------------------------------------------------
// Display and text

void Console::setMode(ScreenMode mode) { m_screen.setMode(mode); }

void Console::setTextColour(int colour, SourcePlace where)
{
    m_screen.requireMode(where);
    // Both ends are allowed: 0 and the mode's highest colour.
    if (colour < 0 || colour > m_screen.geometry().highestColour)
        throw RunTimeError(errors::IllegalFunctionCall, where);
    m_screen.setTextColour(colour);
}

void Console::setTextPosition(int row, int column, SourcePlace where)
{
    m_screen.requireMode(where);
    const ModeGeometry& geometry = m_screen.geometry();
    if (row < 1 || row > geometry.rows || column < 1 || column > geometry.columns)
        throw RunTimeError(errors::IllegalFunctionCall, where);
    m_screen.placeTextPosition(row, column);
}

void Console::clearScreen(SourcePlace where)
{
    m_screen.requireMode(where);
    m_screen.clear();
}

// A text that does not fit the rest of the row starts on the next one, unless the row
// is still empty.
void Console::printText(std::string_view text, bool lineEnd, SourcePlace where)
{
    m_screen.requireMode(where);
    // The text column counts from 1: in a 40-column mode at column 30, 40 - 29 = 11 cells are
    // free, so a text of 12 characters moves to the next row.
    const int freeCells = m_screen.geometry().columns - (m_screen.textColumn() - 1);
    if (static_cast<int>(text.size()) > freeCells && m_screen.textColumn() != 1)
        m_screen.lineEnd();
    m_screen.print(text, lineEnd);
}

// ---------------------------------------------------------------------------------------
// Keyboard

KeyString Console::pollKey()
{
    // No value and an empty key differ: an empty key means that none was waiting, no value ends
    // the program. The dereference below relies on endProgram() not returning.
    std::optional<KeyString> key = m_keys.poll();
    if (!key)
        endProgram();
    return std::move(*key);
}

InputEvent Console::pollInput()
{
    std::optional<InputEvent> input = m_keys.pollInput();
    if (!input)
        endProgram();
    return std::move(*input);
}

InputEvent Console::pollInputUntil(std::uint64_t wakeAtMs)
{
    std::optional<InputEvent> input = m_keys.pollInput(wakeAtMs);
    if (!input)
        endProgram();
    return std::move(*input);
}

// ---------------------------------------------------------------------------------------
// Line input and files

std::string Console::lineInput(std::string_view prompt, SourcePlace where)
{
    m_screen.requireMode(where);
    for (;;) {
        m_screen.print(prompt);
        // Each attempt gets a new editor, so nothing typed before a "Redo from start" carries
        // over.
        LineInput editor;
        LineEcho echo(m_screen);
        echo.show(editor);
        LineInput::Outcome outcome = LineInput::Outcome::Editing;
        while (outcome == LineInput::Outcome::Editing) {
            const KeyString key = pollKey();
            if (key.empty())
                continue;
            const LineInput::KeyEffect effect = editor.handleKey(key);
            if (effect.bell)
                m_device.bell();
            outcome = effect.outcome;
            // Once the line is finished or broken off it is not drawn again, since that could
            // bring back the cursor about to be hidden.
            if (outcome == LineInput::Outcome::Editing)
                echo.show(editor);
        }
        // Done before the outcomes part, so neither a break nor an accepted line leaves a cursor
        // on the screen.
        echo.hideCursor();
        if (outcome == LineInput::Outcome::Break) {
            echo.placeBehindLine(editor);
            throw BreakRequested{};
        }
        echo.placeAtCursor(editor);
        m_screen.lineEnd();
        // An answer that is not accepted falls through to the message, and the loop prints the
        // prompt again.
        if (std::optional<std::string> answer = takeAnswer(editor.line()))
            return *answer;
        m_screen.lineEnd();
        m_screen.print("Redo from start", true);
    }
}

void Console::writeText(int channel, std::string_view text, bool lineEnd, SourcePlace where)
{
    // The line end is a write of its own, so an empty text with lineEnd set just closes the
    // current line.
    m_files.write(channel, text, where);
    if (lineEnd)
        m_files.write(channel, "\r\n", where);
}

} // namespace sprite
