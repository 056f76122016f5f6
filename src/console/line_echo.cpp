#include "console/line_echo.h"

#include "console/line_input.h"
#include "console/text_screen.h"

#include <string>
#include <string_view>

namespace sprite {

LineEcho::LineEcho(TextScreen& screen)
    : m_screen(screen)
    , m_before{screen.textRow(), screen.textColumn() - 1}
{
}

void LineEcho::show(const LineInput& editor)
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

void LineEcho::hideCursor()
{
    if (m_cursor)
        xorCursor();
    m_cursor.reset();
}

void LineEcho::placeAtCursor(const LineInput& editor)
{
    const Cell cell = cellAt(editor.cursor());
    m_screen.placeTextPosition(cell.row, cell.column);
}

void LineEcho::placeBehindLine(const LineInput& editor)
{
    const Cell last = editor.line().empty() ? m_before : cellAt(editor.line().size() - 1);
    m_screen.placeTextPosition(last.row, last.column + 1);
}

LineEcho::Cell LineEcho::cellAt(std::size_t index)
{
    const ModeGeometry& geometry = m_screen.geometry();
    while (m_cells.size() <= index) {
        const Cell previous = m_cells.empty() ? m_before : m_cells.back();
        if (previous.column < geometry.columns) {
            m_cells.push_back({previous.row, previous.column + 1});
            continue;
        }
        const int bottom = geometry.rows - 1;
        if (previous.row >= bottom) {
            m_screen.placeTextPosition(previous.row, geometry.columns + 1);
            m_screen.lineEnd();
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

void LineEcho::drawCharacter(std::size_t index, char c)
{
    const Cell cell = cellAt(index);
    if (cell.row < 1)
        return; // scrolled off the top
    m_screen.placeTextPosition(cell.row, cell.column);
    m_screen.print(std::string_view(&c, 1));
}

// The cursor is a bar across the bottom of the cell; with the insert flag on it fills
// the lower half, so the user sees which way typing will go.
void LineEcho::showCursor(Cell cell, bool insert)
{
    const int height = m_screen.geometry().cellHeightPx;
    m_cursor = cell;
    m_cursorFirstRow = insert ? height / 2 : height - 2;
    m_cursorColour = m_screen.textColour();
    xorCursor();
}

void LineEcho::xorCursor()
{
    const int height = m_screen.geometry().cellHeightPx;
    m_screen.xorCell(m_cursor->row, m_cursor->column, m_cursorFirstRow, height - 1, m_cursorColour);
}

} // namespace sprite
