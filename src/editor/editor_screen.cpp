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

void drawPreviewFrame(Console& console, float w, float h)
{
    console.drawBox(kPreviewLeft, kPreviewTop, kPreviewLeft + 1 + w, kPreviewTop + 1 + h, kFrameGrey);
    console.drawLine(kPreviewLeft, kPreviewTop, kPreviewLeft, kPreviewTop + h, kGridGrey);
    console.drawLine(kPreviewLeft, kPreviewTop + 1 + h, kPreviewLeft + w, kPreviewTop + 1 + h, kGridGrey);
}

// Where the preview shows a cell of the window, for a cell that it shows.
int previewX(const PreviewWindow& window, int x) { return kPreviewLeft + 1 + x - window.firstX; }
int previewY(const PreviewWindow& window, int y) { return kPreviewTop + 1 + y - window.firstY; }
bool previewShows(const PreviewWindow& window, int x, int y)
{
    return x >= window.firstX && x < window.firstX + window.columns && y >= window.firstY &&
           y < window.firstY + window.rows;
}

// The pixels of a sprite's window 1:1 inside the preview frame.
void drawPreviewPixels(Console& console, const Sprite& sprite, const PreviewWindow& window)
{
    for (int y = window.firstY; y < window.firstY + window.rows; ++y)
        for (int x = window.firstX; x < window.firstX + window.columns; ++x)
            if (const int colour = toInteger(sprite.cell(static_cast<float>(x), static_cast<float>(y)));
                colour != kBlack)
                console.setPixel(previewX(window, x), previewY(window, y), colour);
}

bool placeTextShown(const EditorSession& session)
{
    return session.set.size() > 1 || session.spriteName() != kFirstSpriteName;
}

Cell cursorCell(const EditorState& state) { return {toInteger(state.cursorCellX), toInteger(state.cursorCellY)}; }

GridSize sizeOf(const Sprite& sprite) { return {sprite.width, sprite.height}; }

// Whether the view shows less than the whole sprite, which the scroll marks then say.
bool scrolls(const EditorSession& session)
{
    const GridView& v = session.view.grid;
    return v.columns < toInteger(session.sprite().width) || v.rows < toInteger(session.sprite().height);
}

// A cell drawn as a painted cell looks once the cursor has left it: filled with its
// colour, its grid lines grey; a cell the view does not show is left alone.
void drawCell(Console& console, const EditorSession& session, int x, int y)
{
    const GridView& v = session.view.grid;
    if (!v.shows(x, y))
        return;
    const int colour = toInteger(session.sprite().cell(static_cast<float>(x), static_cast<float>(y)));
    const int left = v.cellLeftPx(x), top = v.cellTopPx(y), right = v.cellRightPx(x), bottom = v.cellBottomPx(y);
    console.fillBox(left, top, right, bottom, colour);
    if (v.hasLines())
        console.drawBox(left, top, right, bottom, kGridGrey);
}

void drawGridFrame(Console& console, const GridView& v)
{
    console.drawBox(kGridLeft, kGridTop, v.frameRightPx(), v.frameBottomPx(), kGridGrey);
}

// The outline of the cells from one corner to the other, as far as the view shows them:
// on their outer grid lines, or one pixel outside them where cells have no lines.
void drawCellsOutline(Console& console, const GridView& v, Cell a, Cell b, int colour)
{
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (x1 < v.firstX || x0 > v.lastX() || y1 < v.firstY || y0 > v.lastY())
        return;
    const int out = v.hasLines() ? 0 : 1;
    const int left = v.cellLeftPx(std::max(x0, v.firstX)) - out, right = v.cellRightPx(std::min(x1, v.lastX())) + out;
    const int top = v.cellTopPx(std::max(y0, v.firstY)) - out, bottom = v.cellBottomPx(std::min(y1, v.lastY())) + out;
    // An edge beyond the view is not drawn at the view's edge, where it is not.
    if (x0 >= v.firstX)
        console.drawLine(left, top, left, bottom, colour);
    if (x1 <= v.lastX())
        console.drawLine(right, top, right, bottom, colour);
    if (y0 >= v.firstY)
        console.drawLine(left, top, right, top, colour);
    if (y1 <= v.lastY())
        console.drawLine(left, bottom, right, bottom, colour);
}

// What an outline covered, as it looks without it: grey grid lines, or where cells have
// no lines, the cells and the frame.
void eraseCellsOutline(Console& console, const EditorSession& session, Cell a, Cell b)
{
    const GridView& v = session.view.grid;
    if (v.hasLines()) {
        drawCellsOutline(console, v, a, b, kGridGrey);
        return;
    }
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    for (int x = x0 - 1; x <= x1 + 1; ++x) {
        for (int y : {y0 - 1, y0, y1, y1 + 1})
            drawCell(console, session, x, y);
    }
    for (int y = y0 - 1; y <= y1 + 1; ++y) {
        for (int x : {x0 - 1, x0, x1, x1 + 1})
            drawCell(console, session, x, y);
    }
    drawGridFrame(console, v);
}

// The box between the mark and the cursor in light grey and the mark's cell in yellow,
// or the rectangle a drag with Ctrl is drawing; what showed before and is no longer
// wanted goes back to what the grid shows without it.
void drawOutlines(Console& console, EditorSession& session)
{
    std::vector<CellsOutline> wanted;
    if (session.mark) {
        wanted.push_back({*session.mark, cursorCell(session.state), kFrameGrey});
        wanted.push_back({*session.mark, *session.mark, kMarkYellow});
    }
    if (session.shapeDrag)
        wanted.push_back({session.shapeDrag->from, session.shapeDrag->to, kFrameGrey});
    if (wanted != session.view.outlines)
        for (const CellsOutline& shown : session.view.outlines)
            eraseCellsOutline(console, session, shown.from, shown.to);
    // Drawn on every pass, over whatever a tool or an undo drew across their lines: the
    // same pixels again cost an idle editor nothing.
    for (const CellsOutline& outline : wanted)
        drawCellsOutline(console, session.view.grid, outline.from, outline.to, outline.colour);
    session.view.outlines = std::move(wanted);
}

// The outline of the box of the cell under the cursor: its grid lines, or a pixel
// outside it where cells have no lines.
void drawCursorBox(Console& console, const EditorSession& session, int colour)
{
    const Cell cursor = cursorCell(session.state);
    drawCellsOutline(console, session.view.grid, cursor, cursor, colour);
}

// Along the grid's right and bottom edges, where the sprite does not fit the view: a
// grey track and, in white, the view's place and size within the sprite.
void drawScrollMarks(Console& console, const EditorSession& session)
{
    const GridView& v = session.view.grid;
    const int w = toInteger(session.sprite().width), h = toInteger(session.sprite().height);
    const int right = v.frameRightPx() + 2, bottom = v.frameBottomPx() + 2;
    const auto span = [](int first, int shown, int cells, int from, int to) {
        const int length = to - from + 1;
        const int start = from + (first - 1) * length / cells;
        const int end = std::max(start, from + (first - 1 + shown) * length / cells - 1);
        return std::pair{start, end};
    };
    if (v.rows < h) {
        console.drawLine(right, kGridTop, right, v.frameBottomPx(), kGridGrey);
        const auto [from, to] = span(v.firstY, v.rows, h, kGridTop, v.frameBottomPx());
        console.drawLine(right, from, right, to, kCursorWhite);
    }
    if (v.columns < w) {
        console.drawLine(kGridLeft, bottom, v.frameRightPx(), bottom, kGridGrey);
        const auto [from, to] = span(v.firstX, v.columns, w, kGridLeft, v.frameRightPx());
        console.drawLine(from, bottom, to, bottom, kCursorWhite);
    }
}

// In a preview that shows a window of the sprite, the view's place: a white box just
// outside the cells the grid shows, as far as it lies inside the window. Drawn on every
// pass, over the pixels that a paint sets under it.
void drawViewInPreview(Console& console, const EditorSession& session)
{
    const PreviewWindow& w = session.view.preview;
    const GridView& v = session.view.grid;
    if (w.whole || session.playing)
        return;
    const int left = previewX(w, v.firstX) - 1, right = previewX(w, v.lastX()) + 1;
    const int top = previewY(w, v.firstY) - 1, bottom = previewY(w, v.lastY()) + 1;
    const int insideLeft = previewX(w, w.firstX), insideRight = previewX(w, w.firstX + w.columns - 1);
    const int insideTop = previewY(w, w.firstY), insideBottom = previewY(w, w.firstY + w.rows - 1);
    const auto clampX = [&](int x) { return std::clamp(x, insideLeft, insideRight); };
    const auto clampY = [&](int y) { return std::clamp(y, insideTop, insideBottom); };
    if (left >= insideLeft)
        console.drawLine(left, clampY(top), left, clampY(bottom), kCursorWhite);
    if (right <= insideRight)
        console.drawLine(right, clampY(top), right, clampY(bottom), kCursorWhite);
    if (top >= insideTop)
        console.drawLine(clampX(left), top, clampX(right), top, kCursorWhite);
    if (bottom <= insideBottom)
        console.drawLine(clampX(left), bottom, clampX(right), bottom, kCursorWhite);
}

// The grid's area and view for the current sprite at the view's pitch, from the cells it
// showed as far as the cursor and the sprite's edges allow.
void fitView(EditorSession& session)
{
    const GridSize size = sizeOf(session.sprite());
    session.view.area = gridAreaFor(session.mode(), size);
    const GridView& v = session.view.grid;
    session.view.grid =
        followed(viewAt(session.view.area, v.pitchPx, size, v.firstX, v.firstY), cursorCell(session.state), size);
}

} // namespace

void setUpEditor(Console& console, EditorSession& session)
{
    console.clearScreen();
    drawPaletteStrip(console, session.maxColour());
    session.state.cursorCellX = 1;
    session.state.cursorCellY = 1;
    drawHelpLines(console);
    fitView(session);
    session.view.preview = previewWindowFor(sizeOf(session.sprite()), session.view.grid, {1, 1});
    drawPreviewFrame(console, static_cast<float>(session.view.preview.columns),
                     static_cast<float>(session.view.preview.rows));
    console.drawBox(kSwatchLeft - 1, kSwatchTop - 1, kSwatchRight + 1, kSwatchBottom + 1, kFrameGrey);
    drawPlaceAndName(console, session);
}

void drawGrid(Console& console, EditorSession& session)
{
    const GridView& v = session.view.grid;
    const float columns = static_cast<float>(v.columns), rows = static_cast<float>(v.rows);
    const float pitch = static_cast<float>(v.pitchPx);
    // At the first pitch with the whole sprite in view, the grid of old, line for line.
    drawGridFrame(console, v);
    if (v.hasLines()) {
        for (float i = 1; i <= pitch + pitch * columns; i += pitch)
            console.drawLine(kGridLeft + i, kGridTop, kGridLeft + i, kGridTop + 1 + pitch * rows, kGridGrey);
        for (float i = 1; i <= pitch + pitch * rows; i += pitch)
            console.drawLine(kGridLeft, kGridTop + i, kGridLeft + pitch * columns, kGridTop + i, kGridGrey);
    }
    if (scrolls(session))
        drawScrollMarks(console, session);
    session.view.gridDrawn = {kGridLeft, kGridTop, v.frameRightPx() + 3, v.frameBottomPx() + 3};
}

void drawPassElements(Console& console, EditorSession& session)
{
    const EditorState& s = session.state;

    // Not cleared first: each number changes by at most one character per pass and
    // ends in a blank, so no stale digit can remain. A cursor can jump far on a larger
    // sprite (a click, another sprite), so there the rest of the line is blanked, short
    // of the banners.
    console.setTextPosition(1, 1);
    console.printText("Color:");
    console.printNumber(s.currentColour);
    console.printText("- Pos:");
    console.printNumber(s.cursorCellX);
    console.printText(",");
    const bool large = session.sprite().width > kMaxSpriteWidth || session.sprite().height > kMaxSpriteHeight;
    console.printNumber(s.cursorCellY, !large);
    if (large) {
        constexpr int kStatusColumns = 28;
        console.printText(
            std::string(static_cast<std::size_t>(std::max(0, kStatusColumns + 1 - console.textColumn())), ' '), true);
    }

    drawOutlines(console, session);
    drawCursorBox(console, session, kCursorWhite);
    drawViewInPreview(console, session);
    // The left-out colour is the text colour, white while the editor runs.
    console.drawCircle(kStripLeft + s.currentColour, kMarkerY, 0);
    console.fillBox(kSwatchLeft, kSwatchTop, kSwatchRight, kSwatchBottom, toInteger(s.currentColour));
}

void eraseMarker(Console& console, const EditorState& state)
{
    console.drawCircle(kStripLeft + state.currentColour, kMarkerY, 0, kBlack);
}

void eraseCursor(Console& console, const EditorSession& session)
{
    const Cell cursor = cursorCell(session.state);
    eraseCellsOutline(console, session, cursor, cursor);
}

void drawPaintedCell(Console& console, const EditorSession& session)
{
    const GridView& v = session.view.grid;
    const Cell c = cursorCell(session.state);
    if (!v.shows(c.x, c.y))
        return;
    console.fillBox(v.cellLeftPx(c.x), v.cellTopPx(c.y), v.cellRightPx(c.x), v.cellBottomPx(c.y),
                    toInteger(session.state.currentColour));
}

void drawPreviewPixel(Console& console, const EditorSession& session)
{
    // While the set plays, the preview shows another sprite's picture, and the next
    // frame, or the end of the play, draws the current one whole.
    const Cell c = cursorCell(session.state);
    if (session.playing || !previewShows(session.view.preview, c.x, c.y))
        return;
    console.setPixel(previewX(session.view.preview, c.x), previewY(session.view.preview, c.y),
                     toInteger(session.sprite().cell(session.state.cursorCellX, session.state.cursorCellY)));
}

void drawPreview(Console& console, EditorSession& session, const Sprite& sprite)
{
    const PreviewWindow& shown = session.view.preview;
    console.fillBox(kPreviewLeft, kPreviewTop, kPreviewLeft + 1 + shown.columns, kPreviewTop + 1 + shown.rows, kBlack);
    // The current sprite shows around the view; a sprite played from the set from its
    // top-left corner.
    const PreviewWindow window = &sprite == &session.sprite()
                                     ? previewWindowFor(sizeOf(sprite), session.view.grid, cursorCell(session.state))
                                     : previewWindowFor(sizeOf(sprite), GridView{}, {1, 1});
    drawPreviewFrame(console, static_cast<float>(window.columns), static_cast<float>(window.rows));
    drawPreviewPixels(console, sprite, window);
    session.view.preview = window;
}

void drawWholeSprite(Console& console, EditorSession& session)
{
    const GridArea& drawn = session.view.gridDrawn;
    if (drawn.right > 0)
        console.fillBox(drawn.left, drawn.top, drawn.right, drawn.bottom, kBlack);
    session.view.outlines.clear();
    fitView(session);
    drawGrid(console, session);
    const Sprite& sprite = session.sprite();
    const GridView& v = session.view.grid;
    for (int y = v.firstY; y <= v.lastY(); ++y)
        for (int x = v.firstX; x <= v.lastX(); ++x)
            if (toInteger(sprite.cell(static_cast<float>(x), static_cast<float>(y))) != kBlack)
                drawCell(console, session, x, y);
    if (!session.playing)
        drawPreview(console, session, sprite);
    drawPlaceAndName(console, session);
}

void followCursor(Console& console, EditorSession& session)
{
    const GridSize size = sizeOf(session.sprite());
    const GridView next = followed(session.view.grid, cursorCell(session.state), size);
    if (next != session.view.grid) {
        session.view.grid = next;
        drawWholeSprite(console, session);
        return;
    }
    if (!session.playing && !session.view.preview.whole &&
        previewWindowFor(size, session.view.grid, cursorCell(session.state)) != session.view.preview)
        drawPreview(console, session, session.sprite());
}

void zoom(Console& console, EditorSession& session, int steps)
{
    const GridView next =
        zoomed(session.view.grid, session.view.area, steps, cursorCell(session.state), sizeOf(session.sprite()));
    if (next == session.view.grid)
        return;
    session.view.grid = next;
    drawWholeSprite(console, session);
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
    drawCell(console, session, x, y);
    if (!session.playing && previewShows(session.view.preview, x, y))
        console.setPixel(previewX(session.view.preview, x), previewY(session.view.preview, y),
                         toInteger(session.sprite().cell(static_cast<float>(x), static_cast<float>(y))));
}

CellPosition cellAt(const EditorSession& session, int xPx, int yPx)
{
    const Cell cell = cellAtPx(session.view.grid, xPx, yPx);
    return {cell.x, cell.y, session.view.grid.shows(cell.x, cell.y)};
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
