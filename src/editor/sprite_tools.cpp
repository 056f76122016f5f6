#include "editor/sprite_tools.h"

#include "console/rounding.h"
#include "editor/sprite.h"

#include <algorithm>
#include <functional>

namespace sprite {

namespace {

int widthOf(const Sprite& sprite) { return toInteger(sprite.width); }
int heightOf(const Sprite& sprite) { return toInteger(sprite.height); }
int colourAt(const Sprite& sprite, int x, int y)
{
    return toInteger(sprite.cell(static_cast<float>(x), static_cast<float>(y)));
}

CellChange changeOf(int x, int y, int before, int after)
{
    return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(before),
            static_cast<std::uint8_t>(after)};
}

// Every cell takes the colour of the cell that source names for it.
std::vector<CellChange> rearranged(const Sprite& sprite, const std::function<void(int&, int&)>& source)
{
    std::vector<CellChange> changes;
    for (int y = 1; y <= heightOf(sprite); ++y)
        for (int x = 1; x <= widthOf(sprite); ++x) {
            int sx = x;
            int sy = y;
            // Overwrites sx and sy in place. The sprite is not changed meanwhile, so each read
            // sees the old picture.
            source(sx, sy);
            const int before = colourAt(sprite, x, y);
            const int after = colourAt(sprite, sx, sy);
            if (before != after)
                changes.push_back(changeOf(x, y, before, after));
        }
    return changes;
}

bool onSprite(const Sprite& sprite, int x, int y)
{
    return x >= 1 && x <= widthOf(sprite) && y >= 1 && y <= heightOf(sprite);
}

// The part of the box with the corners (x0, y0) and (x1, y1) that lies on the sprite;
// left past right or top past bottom when none of it does.
struct SpriteBox {
    int left, top, right, bottom;
};

SpriteBox boxOnSprite(const Sprite& sprite, int x0, int y0, int x1, int y1)
{
    return {std::max(std::min(x0, x1), 1), std::max(std::min(y0, y1), 1), std::min(std::max(x0, x1), widthOf(sprite)),
            std::min(std::max(y0, y1), heightOf(sprite))};
}

} // namespace

std::vector<CellChange> floodFill(const Sprite& sprite, int x, int y, int colour)
{
    const int w = widthOf(sprite);
    const int h = heightOf(sprite);
    if (x < 1 || x > w || y < 1 || y > h)
        return {};
    const int target = colourAt(sprite, x, y);
    if (target == colour)
        return {};
    // A mark per cell and a stack of cells still to look at.
    std::vector<bool> reached(static_cast<std::size_t>((w + 1) * (h + 1)), false);
    const auto at = [w](int cx, int cy) { return static_cast<std::size_t>(cy * (w + 1) + cx); };
    std::vector<std::pair<int, int>> pending{{x, y}};
    reached[at(x, y)] = true;
    while (!pending.empty()) {
        const auto [cx, cy] = pending.back();
        pending.pop_back();
        const std::pair<int, int> neighbours[] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
        for (const auto& [nx, ny] : neighbours) {
            if (nx < 1 || nx > w || ny < 1 || ny > h || reached[at(nx, ny)] || colourAt(sprite, nx, ny) != target)
                continue;
            reached[at(nx, ny)] = true;
            pending.emplace_back(nx, ny);
        }
    }
    // Exactly as large as it must be: at the largest size the list is 1.8 MiB, held
    // beside the history at its bound.
    std::vector<CellChange> changes;
    changes.reserve(static_cast<std::size_t>(std::count(reached.begin(), reached.end(), true)));
    for (int cy = 1; cy <= h; ++cy)
        for (int cx = 1; cx <= w; ++cx)
            if (reached[at(cx, cy)])
                changes.push_back(changeOf(cx, cy, target, colour));
    return changes;
}

std::vector<CellChange> mirrorLeftRight(const Sprite& sprite)
{
    const int w = widthOf(sprite);
    // With w = 5, cell 2 takes its colour from cell 4, and cell 3 from itself.
    return rearranged(sprite, [w](int& x, int&) { x = w + 1 - x; });
}

std::vector<CellChange> mirrorTopBottom(const Sprite& sprite)
{
    const int h = heightOf(sprite);
    return rearranged(sprite, [h](int&, int& y) { y = h + 1 - y; });
}

std::vector<CellChange> shiftWrapping(const Sprite& sprite, int dx, int dy)
{
    const int w = widthOf(sprite);
    const int h = heightOf(sprite);
    // Cell x takes the colour of the cell dx to its left, counted round the edge.
    return rearranged(sprite, [w, h, dx, dy](int& x, int& y) {
        // In C++ the remainder of a negative number is not positive, so w is added before the
        // second %. With w = 5, dx = 1 and x = 1: -1 % 5 is -1, plus 5 is 4, so the source is cell
        // 5.
        x = ((x - 1 - dx) % w + w) % w + 1;
        y = ((y - 1 - dy) % h + h) % h + 1;
    });
}

std::vector<CellChange> drawCells(const Sprite& sprite, const std::vector<Cell>& cells, int colour)
{
    // A mark per cell of the sprite puts the cells in row order and drops the repeats,
    // which would otherwise name a colour before that the cell no longer has.
    const int w = widthOf(sprite);
    const int h = heightOf(sprite);
    std::vector<bool> drawn(static_cast<std::size_t>((w + 1) * (h + 1)), false);
    for (const Cell& cell : cells)
        if (onSprite(sprite, cell.x, cell.y))
            drawn[static_cast<std::size_t>(cell.y * (w + 1) + cell.x)] = true;
    std::vector<CellChange> changes;
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            const int before = colourAt(sprite, x, y);
            if (drawn[static_cast<std::size_t>(y * (w + 1) + x)] && before != colour)
                changes.push_back(changeOf(x, y, before, colour));
        }
    return changes;
}

std::vector<CellChange> swapColour(const Sprite& sprite, int from, int to)
{
    std::vector<CellChange> changes;
    if (from == to)
        return changes;
    for (int y = 1; y <= heightOf(sprite); ++y)
        for (int x = 1; x <= widthOf(sprite); ++x)
            if (colourAt(sprite, x, y) == from)
                changes.push_back(changeOf(x, y, from, to));
    return changes;
}

Clip copyBox(const Sprite& sprite, int x0, int y0, int x1, int y1)
{
    const SpriteBox box = boxOnSprite(sprite, x0, y0, x1, y1);
    if (box.left > box.right || box.top > box.bottom)
        return {};
    Clip clip{box.right - box.left + 1, box.bottom - box.top + 1, {}};
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            clip.colours.push_back(colourAt(sprite, x, y));
    return clip;
}

Cut cutBox(const Sprite& sprite, int x0, int y0, int x1, int y1)
{
    Cut cut{copyBox(sprite, x0, y0, x1, y1), {}};
    const SpriteBox box = boxOnSprite(sprite, x0, y0, x1, y1);
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if (const int before = colourAt(sprite, x, y); before != 0)
                cut.changes.push_back(changeOf(x, y, before, 0));
    return cut;
}

std::vector<CellChange> pasteClip(const Sprite& sprite, const Clip& clip, int x, int y)
{
    std::vector<CellChange> changes;
    for (int cy = 1; cy <= clip.height; ++cy)
        for (int cx = 1; cx <= clip.width; ++cx) {
            const int tx = x + cx - 1;
            const int ty = y + cy - 1;
            if (!onSprite(sprite, tx, ty))
                continue;
            const int before = colourAt(sprite, tx, ty);
            const int after = clip.colour(cx, cy);
            if (before != after)
                changes.push_back(changeOf(tx, ty, before, after));
        }
    return changes;
}

} // namespace sprite
