#pragma once

#include "console/screen_mode.h"
#include "editor/shapes.h"
#include "editor/sprite.h"

#include <array>

namespace sprite {

// The zoom's pitches, from one cell to the next in pixels; the grid of old has 5. Under
// 3 pixels a cell has no grid lines.
inline constexpr std::array<int, 7> kZoomPitchesPx{1, 2, 3, 5, 8, 12, 16};
inline constexpr int kFirstPitchPx = 5;
inline constexpr int kLeastPitchWithLinesPx = 3;

// The pixels the grid may take, its frame included: at most the frame of the largest
// sprite of the chooser at the first pitch, and in Screen12, for a larger sprite, the
// whole width of the screen above the palette strip. The scroll marks lie just outside.
struct GridArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const GridArea&, const GridArea&) = default;
};
GridArea gridAreaFor(ScreenMode mode, GridSize sprite);

// The part of the sprite that the grid shows, and how large: the first cell shown at
// the top left and how many columns and rows show, at a pitch. A sprite that fits shows
// whole, from (1, 1); at the first pitch it is the grid of old, pixel for pixel.
struct GridView {
    int pitchPx = kFirstPitchPx;
    int firstX = 1;
    int firstY = 1;
    int columns = 0;
    int rows = 0;

    bool hasLines() const { return pitchPx >= kLeastPitchWithLinesPx; }
    int lastX() const { return firstX + columns - 1; }
    int lastY() const { return firstY + rows - 1; }
    bool shows(int x, int y) const { return x >= firstX && x <= lastX() && y >= firstY && y <= lastY(); }
    // The first pixel of a cell's box (its left and top grid lines, where it has them).
    int cellLeftPx(int x) const;
    int cellTopPx(int y) const;
    // The last pixel of the cell's box: its right and bottom grid lines, where it has
    // them, which it shares with the next cell.
    int cellRightPx(int x) const { return cellLeftPx(x) + pitchPx - (hasLines() ? 0 : 1); }
    int cellBottomPx(int y) const { return cellTopPx(y) + pitchPx - (hasLines() ? 0 : 1); }
    // The frame around the cells shown, its bottom-right corner.
    int frameRightPx() const;
    int frameBottomPx() const;

    friend bool operator==(const GridView&, const GridView&) = default;
};

// The view of the sprite at a pitch in the area, from the first cell asked for as far as
// the sprite's edges allow.
GridView viewAt(const GridArea& area, int pitchPx, GridSize sprite, int firstX, int firstY);

// The view moved until it shows the cell: by half its size at a time (rounded down), not
// past the sprite's edges. A view that shows the cell stays as it is.
GridView followed(GridView view, Cell cell, GridSize sprite);

// The next larger (steps 1) or smaller (-1) pitch, the cell keeping its place in the
// view as nearly as the sprite's edges allow; the same view at either end of the zoom.
GridView zoomed(const GridView& view, const GridArea& area, int steps, Cell cell, GridSize sprite);

// The cell of the view under a frame pixel, numbered on past the view's edges.
Cell cellAtPx(const GridView& view, int xPx, int yPx);

// The part of a sprite the preview shows 1:1: all of it where it fits, else a window
// around the grid's view that holds the cursor's cell.
struct PreviewWindow {
    int firstX = 1;
    int firstY = 1;
    int columns = 0;
    int rows = 0;
    bool whole = true;
    friend bool operator==(const PreviewWindow&, const PreviewWindow&) = default;
};

// The preview's size at most, in sprite cells: what the frame of old holds.
inline constexpr int kPreviewColumns = kMaxSpriteWidth;
inline constexpr int kPreviewRows = kMaxSpriteHeight;

// The window of the preview for the view: the whole sprite where it fits; else as much
// as the preview holds, centred on the view as far as the sprite's edges allow, and moved
// as little as needed to hold the cursor's cell.
PreviewWindow previewWindowFor(GridSize sprite, const GridView& view, Cell cursor);

} // namespace sprite
