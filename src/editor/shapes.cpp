#include "editor/shapes.h"

#include <algorithm>
#include <cstdlib>

namespace sprite {

namespace {

// A box of cells as its left column, its top row and its size.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Box boxOf(int x0, int y0, int x1, int y1)
{
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
}

// For each row of the box, how far the row reaches from the box's middle column: the
// row's cells are those whose centre lies within that half width, on either side.
// Everything is counted in half cells, so that the middle of an even box needs no
// fraction: a cell's centre sits at an odd or an even number of half cells from it.
std::vector<long long> ellipseHalfWidths(const Box& box)
{
    const long long w = box.width;
    const long long h = box.height;
    std::vector<long long> halfWidths(static_cast<std::size_t>(h));
    for (long long row = 0; row < h; ++row) {
        const long long v = 2 * row - (h - 1);
        // The cell centres (u, v) within the ellipse through the middles of the box's
        // sides: u² / w² + v² / h² <= 1, kept in whole numbers.
        const long long room = w * w * (h * h - v * v);
        long long u = w - 1;
        while (u >= 0 && u * u * h * h > room)
            u -= 2;
        // A box far wider than high (or the other way round) would leave the middle
        // rows short of the sides, or the top and bottom rows empty: the middle rows
        // reach the sides and every row keeps its middle cell or cells, which keeps the
        // outline touching the four sides and the rows widening towards the middle.
        if (std::abs(v) <= 1)
            u = w - 1;
        halfWidths[static_cast<std::size_t>(row)] = std::max(u, (w - 1) % 2);
    }
    return halfWidths;
}

} // namespace

std::vector<Cell> lineCells(int x0, int y0, int x1, int y1)
{
    // Bresenham's stepping in whole numbers: the error says which of the two
    // directions brings the next cell closer to the true line.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0;
    int y = y0;
    std::vector<Cell> cells{{x, y}};
    while (x != x1 || y != y1) {
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
        cells.push_back({x, y});
    }
    return cells;
}

std::vector<Cell> rectangleCells(int x0, int y0, int x1, int y1, ShapeFill fill)
{
    const Box box = boxOf(x0, y0, x1, y1);
    std::vector<Cell> cells;
    for (int row = 0; row < box.height; ++row)
        for (int column = 0; column < box.width; ++column) {
            const bool border = row == 0 || row == box.height - 1 || column == 0 || column == box.width - 1;
            if (border || fill == ShapeFill::Filled)
                cells.push_back({box.left + column, box.top + row});
        }
    return cells;
}

std::vector<Cell> ellipseCells(int x0, int y0, int x1, int y1, ShapeFill fill)
{
    const Box box = boxOf(x0, y0, x1, y1);
    const std::vector<long long> halfWidths = ellipseHalfWidths(box);
    const auto inside = [&](int column, int row) {
        if (row < 0 || row >= box.height || column < 0 || column >= box.width)
            return false;
        const long long u = 2 * column - (box.width - 1);
        return std::abs(u) <= halfWidths[static_cast<std::size_t>(row)];
    };
    std::vector<Cell> cells;
    for (int row = 0; row < box.height; ++row)
        for (int column = 0; column < box.width; ++column) {
            if (!inside(column, row))
                continue;
            // The outline is the cells of the filled ellipse with a side on what lies
            // outside it: thin, yet without a gap, since each row is one run of cells
            // about the middle column and the runs only grow from the top and bottom
            // rows towards the middle ones.
            const bool edge = !inside(column - 1, row) || !inside(column + 1, row) || !inside(column, row - 1) ||
                              !inside(column, row + 1);
            if (edge || fill == ShapeFill::Filled)
                cells.push_back({box.left + column, box.top + row});
        }
    return cells;
}

} // namespace sprite
