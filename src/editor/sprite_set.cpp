/*
 * Resizes by filling a new sprite with the cells both sizes share, counted from 1: 3 x 2 made 2 x
 * 5 copies 2 x 2.
 */
#include "editor/sprite_set.h"

#include <algorithm>

namespace sprite {

Sprite resized(const Sprite& sprite, float width, float height)
{
    Sprite result = Sprite::create(width, height);
    const float keptWidth = std::min(width, sprite.width), keptHeight = std::min(height, sprite.height);
    for (float y = 1; y <= keptHeight; ++y)
        for (float x = 1; x <= keptWidth; ++x)
            result.setCell(x, y, sprite.cell(x, y));
    return result;
}

} // namespace sprite
