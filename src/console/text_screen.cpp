/*
 * Draws text and pixels into one frame of palette indices, a byte per pixel, row by row from the
 * top. setMode has to come first, since it sizes the frame and sets the geometry that the drawing
 * is computed from; the text operations and xorCell throw through requireMode without it. print
 * hands characters to drawGlyph and wraps through lineEnd, which scrolls the shared pixels when it
 * runs out of rows. Drawing raises m_frameChanged where it alters the picture, and nothing here
 * lowers it.
 */
#include "console/text_screen.h"

#include "console/font_tables.h"
#include "console/run_time_error.h"
#include "console/vga_palette.h"

#include <algorithm>
#include <cstddef>

namespace sprite {

void TextScreen::setMode(ScreenMode mode)
{
    // Setting the current mode again keeps the picture, text colour and text position.
    if (m_mode == mode)
        return;
    m_mode = mode;
    m_geometry = geometryOf(mode);
    m_frame.widthPx = m_geometry.widthPx;
    m_frame.heightPx = m_geometry.heightPx;
    m_frame.pixels.assign(static_cast<std::size_t>(m_geometry.widthPx * m_geometry.heightPx), 0);
    m_palette = vgaPalette(mode);
    m_textColour = 15;
    m_textRow = 1;
    m_textColumn = 1;
    m_frameChanged = true;
}

void TextScreen::requireMode(SourcePlace where) const
{
    if (!m_mode)
        throw RunTimeError(errors::IllegalFunctionCall, where);
}

void TextScreen::placeTextPosition(int row, int column)
{
    m_textRow = std::clamp(row, 1, m_geometry.rows);
    // One column past the last is allowed: it stands for a full row whose wrap is still pending.
    m_textColumn = std::clamp(column, 1, m_geometry.columns + 1);
}

void TextScreen::clear()
{
    requireMode();
    // A screen that is already blank is not marked as changed, but the text position still goes
    // home.
    if (std::any_of(m_frame.pixels.begin(), m_frame.pixels.end(), [](std::uint8_t p) { return p != 0; })) {
        std::fill(m_frame.pixels.begin(), m_frame.pixels.end(), 0);
        m_frameChanged = true;
    }
    m_textRow = 1;
    m_textColumn = 1;
}

void TextScreen::print(std::string_view text, bool lineEnd)
{
    requireMode();
    for (char c : text) {
        // The wrap waits for the next character, so text that exactly fills a row does not scroll,
        // and a requested line end then moves down one row, not two.
        if (m_textColumn == m_geometry.columns + 1)
            this->lineEnd();
        drawGlyph(static_cast<unsigned char>(c));
        ++m_textColumn;
    }
    if (lineEnd)
        this->lineEnd();
}

// Expects a column within the row, which print ensures by wrapping first. The cell is opaque:
// clear glyph bits write 0 over what was there. The highest bit is the leftmost pixel. With
// 8-pixel cells, row 3, column 5 starts at x 32, y 16.
void TextScreen::drawGlyph(unsigned char code)
{
    const int cellHeight = m_geometry.cellHeightPx;
    const std::uint8_t* glyph = cellHeight == 8 ? &kGlyphs8x8[static_cast<std::size_t>(code) * 8]
                                                : &kGlyphs8x16[static_cast<std::size_t>(code) * 16];
    const int left = 8 * (m_textColumn - 1);
    const int top = cellHeight * (m_textRow - 1);
    const auto ink = static_cast<std::uint8_t>(m_textColour);
    for (int dy = 0; dy < cellHeight; ++dy) {
        std::uint8_t* row = &m_frame.pixels[static_cast<std::size_t>((top + dy) * m_frame.widthPx + left)];
        const std::uint8_t bits = glyph[dy];
        for (int dx = 0; dx < 8; ++dx) {
            const std::uint8_t value = (bits & (0x80 >> dx)) ? ink : 0;
            if (row[dx] != value) {
                row[dx] = value;
                m_frameChanged = true;
            }
        }
    }
}

void TextScreen::lineEnd()
{
    requireMode();
    // The last text row never scrolls. With 25 rows, a line end on row 24 or 25 scrolls and lands
    // on row 24, while one on row 23 just moves down.
    const int bottomOfScrollRegion = m_geometry.rows - 1;
    if (m_textRow >= bottomOfScrollRegion) {
        scrollRegionUp();
        m_textRow = bottomOfScrollRegion;
    } else {
        ++m_textRow;
    }
    m_textColumn = 1;
}

// Moves the scroll region (every text row but the last) up by one cell height and
// clears its bottom cell row; graphics inside the region move with the text.
void TextScreen::scrollRegionUp()
{
    const std::size_t width = static_cast<std::size_t>(m_frame.widthPx);
    const std::size_t cellRows = static_cast<std::size_t>(m_geometry.cellHeightPx);
    const std::size_t regionRows = static_cast<std::size_t>((m_geometry.rows - 1) * m_geometry.cellHeightPx);
    auto begin = m_frame.pixels.begin();
    // The ranges overlap, which a forward copy allows because the destination starts first. With
    // 25 rows of 8 pixels, pixel rows 8 to 191 move to 0 to 183, and 184 to 191 are cleared.
    std::copy(begin + static_cast<std::ptrdiff_t>(cellRows * width),
              begin + static_cast<std::ptrdiff_t>(regionRows * width), begin);
    std::fill(begin + static_cast<std::ptrdiff_t>((regionRows - cellRows) * width),
              begin + static_cast<std::ptrdiff_t>(regionRows * width), 0);
    m_frameChanged = true;
}

// Repeating the same call restores the pixels, as XOR undoes itself. Pixel rows count from 0
// within the cell, both ends included, and are clipped to it.
void TextScreen::xorCell(int row, int column, int firstPixelRow, int lastPixelRow, int colour)
{
    requireMode();
    if (row < 1 || row > m_geometry.rows || column < 1 || column > m_geometry.columns)
        return;
    const auto ink = static_cast<std::uint8_t>(resolveColour(colour));
    const int left = 8 * (column - 1);
    const int top = m_geometry.cellHeightPx * (row - 1);
    firstPixelRow = std::max(firstPixelRow, 0);
    lastPixelRow = std::min(lastPixelRow, m_geometry.cellHeightPx - 1);
    for (int dy = firstPixelRow; dy <= lastPixelRow; ++dy) {
        std::uint8_t* pixels = &m_frame.pixels[static_cast<std::size_t>((top + dy) * m_frame.widthPx + left)];
        for (int dx = 0; dx < 8; ++dx)
            pixels[dx] ^= ink;
    }
    if (ink != 0)
        m_frameChanged = true;
}

// Only the low 8 bits of the 16-bit colour count; the 16-colour mode clamps what is
// above its highest index instead of wrapping it, so pictures drawn with indices above
// 15 show in white there.
int TextScreen::resolveColour(int colour) const
{
    // With a highest colour of 15, 256 gives 0, 20 gives 15, and -1 becomes 255 and then 15.
    const int index = static_cast<std::int16_t>(colour) & 0xFF;
    return std::min(index, m_geometry.highestColour);
}

// Points outside the frame are dropped; the index is stored as given, without resolveColour.
void TextScreen::plot(int x, int y, std::uint8_t index)
{
    if (x < 0 || y < 0 || x >= m_frame.widthPx || y >= m_frame.heightPx)
        return;
    std::uint8_t& pixel = m_frame.pixels[static_cast<std::size_t>(y * m_frame.widthPx + x)];
    if (pixel != index) {
        pixel = index;
        m_frameChanged = true;
    }
}

void TextScreen::fillRow(int y, int left, int right, std::uint8_t index)
{
    left = std::max(left, 0);
    right = std::min(right, m_frame.widthPx - 1);
    // Both ends are included. After clipping, a span wholly off one side has left beyond right and
    // draws nothing.
    if (y < 0 || y >= m_frame.heightPx || left > right)
        return;
    const auto row = m_frame.pixels.begin() + static_cast<std::ptrdiff_t>(y * m_frame.widthPx);
    const auto first = row + left, last = row + right + 1;
    if (std::find_if(first, last, [index](std::uint8_t p) { return p != index; }) != last) {
        std::fill(first, last, index);
        m_frameChanged = true;
    }
}

} // namespace sprite
