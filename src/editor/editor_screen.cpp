#include "editor/editor_screen.h"

#include "console/console.h"
#include "console/rounding.h"
#include "editor/editor_geometry.h"
#include "editor/editor_session.h"

#include <algorithm>
#include <string>

#include <string_view>

namespace sprite {

namespace {

constexpr int kGridGrey = 8;
constexpr int kFrameGrey = 7;
constexpr int kCursorWhite = 15;
constexpr int kBlack = 0;
constexpr int kMarkYellow = 14;

constexpr int kHelpRow = 22;
constexpr std::string_view kPromptBlank = "                                       ";
static_assert(kPromptBlank.size() == 39);

void drawPaletteStrip(Console& console, float maxColour)
{
    // The test follows the drawing, so the strip stops one line short of maxColour.
    float k = 0;
    do {
        console.drawLine(kStripLeft + k, kStripTop, kStripLeft + k, kStripBottom, toInteger(k));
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
    console.drawBox(kPreviewLeft, kPreviewTop, kPreviewLeft + 1 + w, kPreviewTop + 1 + h, kFrameGrey);
    console.drawLine(kPreviewLeft, kPreviewTop, kPreviewLeft, kPreviewTop + h, kGridGrey);
    console.drawLine(kPreviewLeft, kPreviewTop + 1 + h, kPreviewLeft + w, kPreviewTop + 1 + h, kGridGrey);
}

// The pixels of a sprite 1:1 inside the preview frame.
void drawPreviewPixels(Console& console, const Sprite& sprite)
{
    for (float y = 1; y <= sprite.height; ++y)
        for (float x = 1; x <= sprite.width; ++x)
            if (const int colour = toInteger(sprite.cell(x, y)); colour != kBlack)
                console.setPixel(kPreviewLeft + x, kPreviewTop + y, colour);
}

// The place of the grid's frame and the preview's frame of a sprite of that size, as
// far as they reach to the right and down.
float gridRight(GridSize size) { return kGridLeft + 2 + kCellPitchPx * size.width; }
float gridBottom(GridSize size) { return kGridTop + 2 + kCellPitchPx * size.height; }

bool placeTextShown(const EditorSession& session)
{
    return session.set.size() > 1 || session.spriteName() != kFirstSpriteName;
}

// The outline of the cells from one corner to the other, on their outer grid lines.
void drawCellsOutline(Console& console, Cell a, Cell b, int colour)
{
    const float left = kFirstCellLeft + kCellPitchPx * static_cast<float>(std::min(a.x, b.x) - 1);
    const float top = kFirstCellTop + kCellPitchPx * static_cast<float>(std::min(a.y, b.y) - 1);
    const float right = kFirstCellRight + kCellPitchPx * static_cast<float>(std::max(a.x, b.x) - 1);
    const float bottom = kFirstCellBottom + kCellPitchPx * static_cast<float>(std::max(a.y, b.y) - 1);
    console.drawBox(left, top, right, bottom, colour);
}

// The box between the mark and the cursor in light grey and the mark's cell in yellow,
// or the rectangle a drag with Ctrl is drawing; what showed before and is no longer
// wanted goes back to grid grey, which is what a cell's lines show once the cursor has
// left it.
void drawOutlines(Console& console, EditorSession& session)
{
    std::vector<CellsOutline> wanted;
    if (session.mark) {
        const Cell cursor{toInteger(session.state.cursorCellX), toInteger(session.state.cursorCellY)};
        wanted.push_back({*session.mark, cursor, kFrameGrey});
        wanted.push_back({*session.mark, *session.mark, kMarkYellow});
    }
    if (session.shapeDrag)
        wanted.push_back({session.shapeDrag->from, session.shapeDrag->to, kFrameGrey});
    if (wanted != session.view.outlines)
        for (const CellsOutline& shown : session.view.outlines)
            drawCellsOutline(console, shown.from, shown.to, kGridGrey);
    // Drawn on every pass, over whatever a tool or an undo drew across their lines: the
    // same pixels again cost an idle editor nothing.
    for (const CellsOutline& outline : wanted)
        drawCellsOutline(console, outline.from, outline.to, outline.colour);
    session.view.outlines = std::move(wanted);
}

// The outline of the box of the cell under the cursor.
void drawCellBox(Console& console, const EditorState& state, int colour)
{
    console.drawBox(kFirstCellLeft + state.cursorPixelX, kFirstCellTop + state.cursorPixelY,
                    kFirstCellRight + state.cursorPixelX, kFirstCellBottom + state.cursorPixelY, colour);
}

} // namespace

void setUpEditor(Console& console, EditorSession& session)
{
    console.clearScreen();
    drawPaletteStrip(console, session.maxColour());
    session.state.cursorCellX = 1;
    session.state.cursorCellY = 1;
    drawHelpLines(console);
    drawPreviewFrame(console, session.sprite());
    const GridSize size{session.sprite().width, session.sprite().height};
    session.view.grid = size;
    session.view.preview = size;
    console.drawBox(kSwatchLeft - 1, kSwatchTop - 1, kSwatchRight + 1, kSwatchBottom + 1, kFrameGrey);
    drawPlaceAndName(console, session);
}

void drawGrid(Console& console, EditorSession& session)
{
    const float w = session.sprite().width, h = session.sprite().height;
    session.view.grid = {w, h};
    constexpr int pitch = kCellPitchPx;
    console.drawBox(kGridLeft, kGridTop, kGridLeft + 2 + pitch * w, kGridTop + 2 + pitch * h, kGridGrey);
    for (float i = 1; i <= pitch + pitch * w; i += pitch)
        console.drawLine(kGridLeft + i, kGridTop, kGridLeft + i, kGridTop + 1 + pitch * h, kGridGrey);
    for (float i = 1; i <= pitch + pitch * h; i += pitch)
        console.drawLine(kGridLeft, kGridTop + i, kGridLeft + pitch * w, kGridTop + i, kGridGrey);
}

void drawPassElements(Console& console, EditorSession& session)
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

    drawOutlines(console, session);
    drawCellBox(console, s, kCursorWhite);
    // The left-out colour is the text colour, white while the editor runs.
    console.drawCircle(kStripLeft + s.currentColour, kMarkerY, 0);
    console.fillBox(kSwatchLeft, kSwatchTop, kSwatchRight, kSwatchBottom, toInteger(s.currentColour));
}

void eraseMarker(Console& console, const EditorState& state)
{
    console.drawCircle(kStripLeft + state.currentColour, kMarkerY, 0, kBlack);
}

void eraseCursor(Console& console, const EditorState& state) { drawCellBox(console, state, kGridGrey); }

void drawPaintedCell(Console& console, const EditorState& state)
{
    console.fillBox(kFirstCellLeft + state.cursorPixelX, kFirstCellTop + state.cursorPixelY,
                    kFirstCellRight + state.cursorPixelX, kFirstCellBottom + state.cursorPixelY,
                    toInteger(state.currentColour));
}

void drawPreviewPixel(Console& console, const EditorSession& session)
{
    // While the set plays, the preview shows another sprite's picture, and the next
    // frame, or the end of the play, draws the current one whole.
    if (session.playing)
        return;
    const EditorState& s = session.state;
    console.setPixel(kPreviewLeft + s.cursorCellX, kPreviewTop + s.cursorCellY,
                     toInteger(session.sprite().cell(s.cursorCellX, s.cursorCellY)));
}

void drawPreview(Console& console, EditorSession& session, const Sprite& sprite)
{
    const GridSize shown = session.view.preview;
    console.fillBox(kPreviewLeft, kPreviewTop, kPreviewLeft + 1 + shown.width, kPreviewTop + 1 + shown.height, kBlack);
    drawPreviewFrame(console, sprite);
    drawPreviewPixels(console, sprite);
    session.view.preview = {sprite.width, sprite.height};
}

void drawWholeSprite(Console& console, EditorSession& session)
{
    const GridSize shown = session.view.grid;
    console.fillBox(kGridLeft, kGridTop, gridRight(shown), gridBottom(shown), kBlack);
    session.view.outlines.clear();
    drawGrid(console, session);
    const Sprite& sprite = session.sprite();
    for (int y = 1; y <= toInteger(sprite.height); ++y)
        for (int x = 1; x <= toInteger(sprite.width); ++x)
            if (toInteger(sprite.cell(static_cast<float>(x), static_cast<float>(y))) != kBlack)
                drawChangedCell(console, session, x, y);
    if (!session.playing)
        drawPreview(console, session, sprite);
    drawPlaceAndName(console, session);
}

void drawPlaceAndName(Console& console, EditorSession& session)
{
    // The row below the preview, which no dialog and no other element uses. Printed up
    // to the row's last column but one, so that the text never wraps or scrolls, and
    // padded with blanks over whatever longer text it replaces.
    std::string text;
    if (placeTextShown(session))
        text =
            std::to_string(session.current + 1) + "/" + std::to_string(session.set.size()) + " " + session.spriteName();
    const std::size_t width = static_cast<std::size_t>(geometryOf(session.mode()).columns - 1);
    text.resize(std::min(text.size(), width));
    const std::size_t length = text.size();
    if (length == 0 && session.view.placeTextLength == 0)
        return;
    text.resize(std::max(length, session.view.placeTextLength), ' ');
    console.setTextPosition(kPlaceRow, 1);
    console.printText(text);
    session.view.placeTextLength = length;
}

void blankPromptRow(Console& console)
{
    console.setTextPosition(kPromptRow, 1);
    console.printText(kPromptBlank, true);
}

void drawChangedCell(Console& console, const EditorSession& session, int x, int y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const int colour = toInteger(session.sprite().cell(fx, fy));
    // The box of cell (x, y): the first cell's box moved on by whole pitches.
    const float left = kFirstCellLeft + kCellPitchPx * (fx - 1), top = kFirstCellTop + kCellPitchPx * (fy - 1);
    console.fillBox(left, top, left + kCellPitchPx, top + kCellPitchPx, colour);
    console.drawBox(left, top, left + kCellPitchPx, top + kCellPitchPx, kGridGrey);
    if (!session.playing)
        console.setPixel(kPreviewLeft + fx, kPreviewTop + fy, colour);
}

CellPosition cellAt(const EditorSession& session, int xPx, int yPx)
{
    // Cell (x, y) owns its left and top grid lines and its inside; the grid's last line
    // on the right and at the bottom belongs to the last cell.
    const int w = toInteger(session.sprite().width), h = toInteger(session.sprite().height);
    const auto along = [](int px, int firstLine, int cells) {
        const int lastLine = firstLine + kCellPitchPx * cells;
        return px == lastLine ? cells : floorDiv(px - firstLine, kCellPitchPx) + 1;
    };
    CellPosition cell{along(xPx, kFirstCellLeft, w), along(yPx, kFirstCellTop, h), false};
    cell.onGrid = cell.x >= 1 && cell.x <= w && cell.y >= 1 && cell.y <= h;
    return cell;
}

int paletteColourAt(const EditorSession& session, int xPx, int yPx)
{
    // The strip has a line for each colour below the highest.
    const int k = xPx - kStripLeft;
    if (yPx < kStripTop || yPx > kStripBottom || k < 0 || k >= toInteger(session.maxColour()))
        return -1;
    return k;
}

} // namespace sprite
