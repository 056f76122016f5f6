#pragma once

namespace sprite {

// Where a frame goes in a drawable: the largest whole-number scale that fits, centred,
// so that every frame pixel becomes the same square of screen pixels. A drawable smaller
// than the frame gets the frame shrunk to fit, keeping its shape.
struct PixelRect {
    int x = 0;
    int y = 0;
    int widthPx = 0;
    int heightPx = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

PixelRect placeFrame(int frameWidthPx, int frameHeightPx, int drawableWidthPx, int drawableHeightPx);

// The frame pixel under a pointer. The pointer comes in window points, which a high-DPI
// window has fewer of than drawable pixels; the drawable holds the frame where
// placeFrame puts it. A pointer over the letterbox, or outside the window while a button
// is held, gives a pixel outside the frame (negative, or past its last row or column),
// each frame pixel still covering the same square of the drawable.
struct FramePoint {
    int xPx = 0;
    int yPx = 0;
    friend bool operator==(const FramePoint&, const FramePoint&) = default;
};

FramePoint framePointAt(int pointerX, int pointerY, int windowWidth, int windowHeight, int drawableWidthPx,
                        int drawableHeightPx, int frameWidthPx, int frameHeightPx);

} // namespace sprite
