/*
 * Converts between a sprite, whose cells are floats counted from 1, and nested vectors of integers
 * counted from 0.
 */
#include "support/sprite_rows.h"

#include "console/rounding.h"

namespace sprite::test {

CellRows cellRows(const Sprite& sprite)
{
    CellRows rows;
    for (float y = 1; y <= sprite.height; ++y) {
        rows.emplace_back();
        for (float x = 1; x <= sprite.width; ++x)
            rows.back().push_back(toInteger(sprite.cell(x, y)));
    }
    return rows;
}

Sprite spriteOf(const CellRows& rows)
{
    // The first row sets the width, so rows must not be empty and the others should match its
    // length. rows[0][2] becomes cell (3, 1).
    Sprite sprite = Sprite::create(static_cast<float>(rows[0].size()), static_cast<float>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            sprite.setCell(static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(rows[y][x]));
    return sprite;
}

} // namespace sprite::test
