#include "flow/grid_size_chooser.h"

#include "console/console.h"

namespace sprite {

namespace {

constexpr float kBoxLeft = 120;
constexpr float kBoxTop = 120;
constexpr int kBoxColour = 8;

void drawSizeBox(Console& console, float width, float height, int colour)
{
    console.fillBox(kBoxLeft, kBoxTop, kBoxLeft + width, kBoxTop + height, colour);
}

} // namespace

// The chooser key starts empty, so the key that left the title screen never acts here.
GridSize runGridSizeChooser(Console& console)
{
    float width = 0;
    float height = 0;
    KeyString key;
    while (key != keys::kEnter) {
        // A size one past a limit exists only between a key and these clamps: it is never
        // shown.
        if (width > kMaxSpriteWidth)
            width = kMaxSpriteWidth;
        if (height > kMaxSpriteHeight)
            height = kMaxSpriteHeight;
        if (height < kMinSpriteSide)
            height = kMinSpriteSide;
        if (width < kMinSpriteSide)
            width = kMinSpriteSide;

        drawSizeBox(console, width, height, kBoxColour);
        console.setTextPosition(11, 2);
        console.printText("Dimensions:", true);
        // Not cleared first: each number ends in a blank and changes by one per key, so
        // a shorter readout leaves no stale digit.
        console.setTextPosition(12, 2);
        console.printNumber(width);
        console.printText(",");
        console.printNumber(height, true);

        do {
            key = console.pollKey();
        } while (key.empty());

        // A larger box covers the smaller one; only a shrinking change erases first.
        if (key == keys::kLeft) {
            drawSizeBox(console, width, height, 0);
            width -= 1;
        } else if (key == keys::kRight) {
            width += 1;
        } else if (key == keys::kUp) {
            drawSizeBox(console, width, height, 0);
            height -= 1;
        } else if (key == keys::kDown) {
            height += 1;
        }
    }
    return {width, height};
}

} // namespace sprite
