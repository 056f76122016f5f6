#include "console/frame_placement.h"

#include "console/rounding.h"

#include <algorithm>
#include <cstdint>

namespace sprite {

namespace {

// One axis: the pointer in window points, through the drawable's pixels, to the frame.
// Divisions round down, so that the pixels left of and above the frame are numbered
// -1, -2, ... like those inside it.
int frameCoordinate(int pointer, int windowSize, int drawableSize, int placeStart, int placeSize, int frameSize)
{
    // The centre of the pointer's point in drawable pixels: a point of a window at twice
    // the density covers two pixels, and its centre lies between them.
    const std::int64_t drawable2 = floorDiv((2 * std::int64_t{pointer} + 1) * drawableSize, std::int64_t{windowSize});
    return static_cast<int>(
        floorDiv((drawable2 - 2 * std::int64_t{placeStart}) * frameSize, 2 * std::int64_t{placeSize}));
}

} // namespace

PixelRect placeFrame(int frameWidthPx, int frameHeightPx, int drawableWidthPx, int drawableHeightPx)
{
    if (frameWidthPx <= 0 || frameHeightPx <= 0 || drawableWidthPx <= 0 || drawableHeightPx <= 0) {
        return {};
    }
    const int scale = std::min(drawableWidthPx / frameWidthPx, drawableHeightPx / frameHeightPx);
    int width = frameWidthPx * scale;
    int height = frameHeightPx * scale;
    if (scale == 0) {
        // Cross-multiplied so that the shape is kept without rounding twice.
        if (static_cast<long>(drawableWidthPx) * frameHeightPx <= static_cast<long>(drawableHeightPx) * frameWidthPx) {
            width = drawableWidthPx;
            height = std::max(1, static_cast<int>(static_cast<long>(drawableWidthPx) * frameHeightPx / frameWidthPx));
        } else {
            height = drawableHeightPx;
            width = std::max(1, static_cast<int>(static_cast<long>(drawableHeightPx) * frameWidthPx / frameHeightPx));
        }
    }
    return {(drawableWidthPx - width) / 2, (drawableHeightPx - height) / 2, width, height};
}

FramePoint framePointAt(int pointerX, int pointerY, int windowWidth, int windowHeight, int drawableWidthPx,
                        int drawableHeightPx, int frameWidthPx, int frameHeightPx)
{
    const PixelRect place = placeFrame(frameWidthPx, frameHeightPx, drawableWidthPx, drawableHeightPx);
    if (windowWidth <= 0 || windowHeight <= 0 || place.widthPx <= 0 || place.heightPx <= 0)
        return {-1, -1};
    return {frameCoordinate(pointerX, windowWidth, drawableWidthPx, place.x, place.widthPx, frameWidthPx),
            frameCoordinate(pointerY, windowHeight, drawableHeightPx, place.y, place.heightPx, frameHeightPx)};
}

} // namespace sprite
