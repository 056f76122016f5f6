#include "editor/editor_screen.h"

#include "console/console.h"
#include "console/rounding.h"
#include "editor/editor.h"

#include <string_view>

namespace sprite {

namespace {

constexpr int kGridGrey = 8;
constexpr int kFrameGrey = 7;
constexpr int kCursorWhite = 15;
constexpr int kBlack = 0;

constexpr int kHelpRow = 22;
constexpr std::string_view kPromptBlank = "                                       ";
static_assert(kPromptBlank.size() == 39);

void drawPaletteStrip(Console& console, float maxColour)
{
    // The test follows the drawing, so the strip stops one line short of maxColour.
    float k = 0;
    do {
        console.drawLine(20 + k, 160, 20 + k, 165, toInteger(k));
        k += 1;
    } while (k != maxColour);
}

void drawHelpLines(Console& console)
{
    console.setTextPosition(kHelpRow, 1);
    console.printText("[]{}-Cycle Colors SPACE-Paint", true);
    console.setTextPosition(kHelpRow + 1, 1);
    console.printText("s-quickSave  ESC-Exit Program", true);
}

void drawPreviewFrame(Console& console, const Sprite& sprite)
{
    const float w = sprite.width, h = sprite.height;
    console.drawBox(235, 168, 236 + w, 169 + h, kFrameGrey);
    console.drawLine(235, 168, 235, 168 + h, kGridGrey);
    console.drawLine(235, 169 + h, 235 + w, 169 + h, kGridGrey);
}

} // namespace

void setUpEditor(Console& console, EditorSession& session)
{
    console.clearScreen();
    drawPaletteStrip(console, session.maxColour());
    session.state.cursorCellX = 1;
    session.state.cursorCellY = 1;
    drawHelpLines(console);
    drawPreviewFrame(console, session.sprite);
    console.drawBox(279, 159, 286, 166, kFrameGrey);
}

void drawGrid(Console& console, const EditorSession& session)
{
    const float w = session.sprite.width, h = session.sprite.height;
    console.drawBox(20, 20, 22 + 5 * w, 22 + 5 * h, kGridGrey);
    for (float i = 1; i <= 5 + 5 * w; i += 5)
        console.drawLine(20 + i, 20, 20 + i, 21 + 5 * h, kGridGrey);
    for (float i = 1; i <= 5 + 5 * h; i += 5)
        console.drawLine(20, 20 + i, 20 + 5 * w, 20 + i, kGridGrey);
}

void drawPassElements(Console& console, const EditorSession& session)
{
    const EditorState& s = session.state;

    // Not cleared first: each number changes by at most one character per pass and
    // ends in a blank, so no stale digit can remain.
    console.setTextPosition(1, 1);
    console.printText("Color:");
    console.printNumber(s.currentColour);
    console.printText("- Pos:");
    console.printNumber(s.cursorCellX);
    console.printText(",");
    console.printNumber(s.cursorCellY, true);

    console.drawBox(21 + s.cursorPixelX, 21 + s.cursorPixelY, 26 + s.cursorPixelX, 26 + s.cursorPixelY, kCursorWhite);
    // The left-out colour is the text colour, white while the editor runs.
    console.drawCircle(20 + s.currentColour, 158, 0);
    console.fillBox(280, 160, 285, 165, toInteger(s.currentColour));
}

void eraseMarker(Console& console, const EditorState& state)
{
    console.drawCircle(20 + state.currentColour, 158, 0, kBlack);
}

void eraseCursor(Console& console, const EditorState& state)
{
    console.drawBox(21 + state.cursorPixelX, 21 + state.cursorPixelY, 26 + state.cursorPixelX, 26 + state.cursorPixelY,
                    kGridGrey);
}

void drawPaintedCell(Console& console, const EditorState& state)
{
    console.fillBox(21 + state.cursorPixelX, 21 + state.cursorPixelY, 26 + state.cursorPixelX, 26 + state.cursorPixelY,
                    toInteger(state.currentColour));
}

void drawPreviewPixel(Console& console, const EditorSession& session)
{
    const EditorState& s = session.state;
    console.setPixel(235 + s.cursorCellX, 168 + s.cursorCellY,
                     toInteger(session.sprite.cell(s.cursorCellX, s.cursorCellY)));
}

void blankPromptRow(Console& console)
{
    console.setTextPosition(kPromptRow, 1);
    console.printText(kPromptBlank, true);
}

} // namespace sprite
