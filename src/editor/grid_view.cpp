#include "editor/grid_view.h"

#include "console/rounding.h"
#include "editor/editor_geometry.h"

#include <algorithm>

namespace sprite {

namespace {

int toCells(float cells) { return toInteger(cells); }

// The first cell of a span of `shown` cells that starts as near to `first` as a sprite of
// `cells` cells allows.
int clampFirst(int first, int shown, int cells) { return std::clamp(first, 1, std::max(1, cells - shown + 1)); }

} // namespace

GridArea gridAreaFor(ScreenMode mode, GridSize sprite)
{
    // The frame of the chooser's largest sprite at the first pitch.
    const GridArea chooser{kGridLeft, kGridTop, kGridLeft + 2 + kFirstPitchPx * kMaxSpriteWidth,
                           kGridTop + 2 + kFirstPitchPx * kMaxSpriteHeight};
    if (mode == ScreenMode::Screen13 || (sprite.width <= kMaxSpriteWidth && sprite.height <= kMaxSpriteHeight))
        return chooser;
    // Screen12 keeps every element where the smaller screen has it, in its top-left
    // 320 x 200 pixels; above the palette marker's row (158) the whole width is free.
    return {kGridLeft, kGridTop, 640 - 1 - 4, kMarkerY - 5};
}

int GridView::cellLeftPx(int x) const { return kFirstCellLeft + pitchPx * (x - firstX); }
int GridView::cellTopPx(int y) const { return kFirstCellTop + pitchPx * (y - firstY); }
int GridView::frameRightPx() const { return cellRightPx(lastX()) + 1; }
int GridView::frameBottomPx() const { return cellBottomPx(lastY()) + 1; }

GridView viewAt(const GridArea& area, int pitchPx, GridSize sprite, int firstX, int firstY)
{
    // The frame takes a pixel on either side; with lines, the last line one more.
    const int extra = pitchPx >= kLeastPitchWithLinesPx ? 2 : 1;
    GridView view;
    view.pitchPx = pitchPx;
    view.columns = std::min(toCells(sprite.width), std::max(1, (area.right - area.left - extra) / pitchPx));
    view.rows = std::min(toCells(sprite.height), std::max(1, (area.bottom - area.top - extra) / pitchPx));
    view.firstX = clampFirst(firstX, view.columns, toCells(sprite.width));
    view.firstY = clampFirst(firstY, view.rows, toCells(sprite.height));
    return view;
}

GridView followed(GridView view, Cell cell, GridSize sprite)
{
    const auto follow = [](int& first, int shown, int at, int cells) {
        // A cursor past the sprite's edge, which the next clamps bring back, is followed
        // as far as the edge.
        at = std::clamp(at, 1, std::max(1, cells));
        const int step = std::max(1, shown / 2);
        while (at < first)
            first = clampFirst(first - step, shown, cells);
        while (at > first + shown - 1)
            first = clampFirst(first + step, shown, cells);
    };
    follow(view.firstX, view.columns, cell.x, toCells(sprite.width));
    follow(view.firstY, view.rows, cell.y, toCells(sprite.height));
    return view;
}

GridView zoomed(const GridView& view, const GridArea& area, int steps, Cell cell, GridSize sprite)
{
    const auto at = std::find(kZoomPitchesPx.begin(), kZoomPitchesPx.end(), view.pitchPx);
    const auto index = static_cast<int>(at - kZoomPitchesPx.begin()) + steps;
    if (at == kZoomPitchesPx.end() || index < 0 || index >= static_cast<int>(kZoomPitchesPx.size()))
        return view;
    const int pitch = kZoomPitchesPx[static_cast<std::size_t>(index)];
    // The cell stays under the same pixel as nearly as the new view allows.
    const int offsetX = (cell.x - view.firstX) * view.pitchPx / pitch;
    const int offsetY = (cell.y - view.firstY) * view.pitchPx / pitch;
    GridView next = viewAt(area, pitch, sprite, cell.x - offsetX, cell.y - offsetY);
    return followed(next, cell, sprite);
}

Cell cellAtPx(const GridView& view, int xPx, int yPx)
{
    // With lines, a cell owns its left and top lines and its inside; the last line on the
    // right and at the bottom belongs to the last cell.
    const auto along = [&](int px, int firstPx, int first, int shown) {
        const int lastLine = firstPx + view.pitchPx * shown;
        if (view.hasLines() && px == lastLine)
            return first + shown - 1;
        return first + floorDiv(px - firstPx, view.pitchPx);
    };
    return {along(xPx, kFirstCellLeft, view.firstX, view.columns), along(yPx, kFirstCellTop, view.firstY, view.rows)};
}

PreviewWindow previewWindowFor(GridSize sprite, const GridView& view, Cell cursor)
{
    const int w = toCells(sprite.width), h = toCells(sprite.height);
    PreviewWindow window;
    window.columns = std::min(w, kPreviewColumns);
    window.rows = std::min(h, kPreviewRows);
    window.whole = window.columns == w && window.rows == h;
    if (window.whole)
        return window;
    const auto place = [](int viewFirst, int viewShown, int shown, int cells, int at) {
        at = std::clamp(at, 1, cells);
        int first = clampFirst(viewFirst + viewShown / 2 - shown / 2, shown, cells);
        if (at < first)
            first = at;
        if (at > first + shown - 1)
            first = at - shown + 1;
        return clampFirst(first, shown, cells);
    };
    window.firstX = place(view.firstX, view.columns, window.columns, w, cursor.x);
    window.firstY = place(view.firstY, view.rows, window.rows, h, cursor.y);
    return window;
}

} // namespace sprite
