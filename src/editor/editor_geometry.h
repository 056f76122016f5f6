#pragma once

// Where the editor's screen puts its elements, in pixels of the frame: the same places
// in both modes.

namespace sprite {

// A grid cell is a 6 x 6 box whose edges it shares with its neighbours, so one cell
// begins this many pixels after the one before it.
inline constexpr int kCellPitchPx = 5;

// The grid's outer frame starts here. The box of cell (1, 1), which the cursor outlines
// and the paint command fills, runs from one pixel further in to one pitch further on;
// the cursor's pixel offset moves it to any other cell.
inline constexpr int kGridLeft = 20;
inline constexpr int kGridTop = 20;
inline constexpr int kFirstCellLeft = kGridLeft + 1;
inline constexpr int kFirstCellTop = kGridTop + 1;
inline constexpr int kFirstCellRight = kFirstCellLeft + kCellPitchPx;
inline constexpr int kFirstCellBottom = kFirstCellTop + kCellPitchPx;

// The preview shows cell (x, y) as the pixel (kPreviewLeft + x, kPreviewTop + y), inside
// a frame from this corner.
inline constexpr int kPreviewLeft = 235;
inline constexpr int kPreviewTop = 168;

// The palette strip: colour k as a line in column kStripLeft + k, with the marker above
// the current colour on row kMarkerY.
inline constexpr int kStripLeft = 20;
inline constexpr int kStripTop = 160;
inline constexpr int kStripBottom = 165;
inline constexpr int kMarkerY = 158;

// The swatch of the current colour, inside a frame one pixel around it.
inline constexpr int kSwatchLeft = 280;
inline constexpr int kSwatchTop = 160;
inline constexpr int kSwatchRight = 285;
inline constexpr int kSwatchBottom = 165;

} // namespace sprite
