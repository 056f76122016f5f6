/*
 * Works out edits as lists of cell changes for the caller to apply. The mirrors and the shift each
 * give rearranged() a rule that turns a cell's position into the one its colour comes from, while
 * floodFill marks connected cells first and lists them afterwards. Positions count from 1.
 */
#include "editor/sprite_tools.h"

#include "console/rounding.h"
#include "editor/sprite.h"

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
    // Positions up to 55 x 22 fit a byte; a colour outside 0 to 255 would wrap.
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(before),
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
    // At most 55 x 22 cells: a mark per cell and a stack of cells still to look at.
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
            // Marked when pushed, not when popped, so a cell with several matching neighbours
            // enters the stack only once.
            reached[at(nx, ny)] = true;
            pending.emplace_back(nx, ny);
        }
    }
    std::vector<CellChange> changes;
    // Scanning the marks gives row order, which the order of the stack would not.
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

} // namespace sprite
