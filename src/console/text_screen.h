#pragma once

#include "console/frame.h"
#include "console/run_time_error.h"
#include "console/screen_mode.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sprite {

// The screen's memory: the frame of palette indices in the current mode, and the text
// on it: text colour and position, glyphs, the line end that scrolls, and the cell
// cursor of the line editor. It checks only that a mode is set; the Console's
// operations check their arguments before they call in, and the line editor places
// the text position where it needs it.
class TextScreen {
public:
    // Resets the display to the mode: the frame cleared, its palette, text colour 15,
    // text position 1, 1. Setting the current mode again changes nothing.
    void setMode(ScreenMode mode);
    // Throws run-time error 5, raised at the given place, while no mode is set.
    void requireMode(SourcePlace where = SourcePlace::current()) const;

    std::optional<ScreenMode> mode() const { return m_mode; }
    const ModeGeometry& geometry() const { return m_geometry; }
    const Frame& frame() const { return m_frame; }
    const Palette& palette() const { return m_palette; }
    int textColour() const { return m_textColour; }
    int textRow() const { return m_textRow; }
    int textColumn() const { return m_textColumn; }

    // The colour is taken as it is; the Console keeps it within the mode's colours.
    void setTextColour(int colour) { m_textColour = colour; }
    // Moves the text position, clamped to the screen; the column may be one past the
    // last, where the next character first ends the line.
    void placeTextPosition(int row, int column);

    // Every pixel to colour 0 and the text position to 1, 1.
    void clear();
    // Prints the characters from the text position on, ending the line before each one
    // that finds its row full; no test whether the whole text fits the row.
    void print(std::string_view text, bool lineEnd = false);
    // The next row, column 1; from the bottom row of the scroll region (every row but
    // the last) the region scrolls up by a row instead.
    void lineEnd();
    // Exclusive-or of the colour into the given pixel rows of a text cell; a cell off
    // the screen is left out.
    void xorCell(int row, int column, int firstPixelRow, int lastPixelRow, int colour);

    // For drawing: a 16-bit colour as the palette index the mode shows it in, and
    // single pixels or rows of pixels set to an index, clipped to the frame.
    int resolveColour(int colour) const;
    void plot(int x, int y, std::uint8_t index);
    void fillRow(int y, int left, int right, std::uint8_t index);

    // Whether the frame changed since it was last presented.
    bool frameChanged() const { return m_frameChanged; }
    void framePresented() { m_frameChanged = false; }

private:
    void drawGlyph(unsigned char code);
    void scrollRegionUp();

    std::optional<ScreenMode> m_mode;
    ModeGeometry m_geometry{};
    Frame m_frame;
    Palette m_palette{};
    int m_textColour = 15;
    int m_textRow = 1;
    int m_textColumn = 1;
    bool m_frameChanged = false;
};

} // namespace sprite
