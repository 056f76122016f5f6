#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace sprite {

class LineInput;
class TextScreen;

// Shows the line being edited from the text position where the prompt ended. The
// cells of the line are laid out once, as the characters first reach them, so that a
// line that wraps past the bottom of the scroll region scrolls the screen exactly once
// per new row, and the remembered cells move up with it.
class LineEcho {
public:
    explicit LineEcho(TextScreen& screen);

    // The line and the cursor as the editor has them now.
    void show(const LineInput& editor);
    void hideCursor();
    // The text position of the cursor's cell.
    void placeAtCursor(const LineInput& editor);
    // The text position just behind the last character of the line.
    void placeBehindLine(const LineInput& editor);

private:
    struct Cell {
        int row;
        int column;
    };

    Cell cellAt(std::size_t index);
    void drawCharacter(std::size_t index, char c);
    void showCursor(Cell cell, bool insert);
    void xorCursor();

    TextScreen& m_screen;
    Cell m_before; // the cell before the first one: where the prompt ended
    std::vector<Cell> m_cells;
    std::size_t m_shownLength = 0;
    std::optional<Cell> m_cursor;
    int m_cursorFirstRow = 0;
    int m_cursorColour = 0;
};

} // namespace sprite
