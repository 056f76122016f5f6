#include "editor/sprite.h"

#include "console/rounding.h"

#include <stdexcept>

namespace sprite {

GridSize largestSprite(ScreenMode mode)
{
    const ModeGeometry geometry = geometryOf(mode);
    return {static_cast<float>(geometry.widthPx), static_cast<float>(geometry.heightPx)};
}

bool isSpriteSize(ScreenMode mode, float width, float height)
{
    const GridSize largest = largestSprite(mode);
    return width >= kMinSpriteSide && width <= largest.width && height >= kMinSpriteSide && height <= largest.height;
}

std::string spriteSizeLimitsText(ScreenMode mode)
{
    const GridSize largest = largestSprite(mode);
    const std::string least = std::to_string(kMinSpriteSide);
    return least + " to " + std::to_string(toInteger(largest.width)) + " cells wide and " + least + " to " +
           std::to_string(toInteger(largest.height)) + " high";
}

Sprite Sprite::create(float width, float height)
{
    Sprite sprite;
    sprite.width = width;
    sprite.height = height;
    const int columns = toInteger(width) + 1;
    const int rows = toInteger(height) + 1;
    sprite.cells.assign(static_cast<std::size_t>(columns * rows), 0.0f);
    return sprite;
}

// Cells lie row by row, so the exporter's reading order walks memory straight through.
std::size_t Sprite::index(float x, float y) const
{
    const int column = toInteger(x);
    const int row = toInteger(y);
    const int columns = toInteger(width) + 1;
    const int rows = toInteger(height) + 1;
    // The clamps keep every index in range; a cell outside would be a fault of the caller.
    if (column < 0 || column >= columns || row < 0 || row >= rows)
        throw std::out_of_range("sprite cell outside the picture");
    return static_cast<std::size_t>(row * columns + column);
}

} // namespace sprite
