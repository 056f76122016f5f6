#include "editor/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace sprite {

void PrintTo(const Cell& cell, std::ostream* out) { *out << "(" << cell.x << ", " << cell.y << ")"; }

namespace {

// The cells a mouse drag painted from the press at (x0, y0) to a move onto (x1, y1)
// before the drag was made of lineCells: the pressed cell, then every cell it stepped
// through. Kept as the line's reference, so that the drag's strokes, and the golden
// screens of them, stay as they were.
std::vector<Cell> dragCells(int x0, int y0, int x1, int y1)
{
    std::vector<Cell> cells{{x0, y0}};
    int cx = x0;
    int cy = y0;
    const int dx = std::abs(x1 - cx), sx = cx < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - cy), sy = cy < y1 ? 1 : -1;
    int error = dx + dy;
    while (cx != x1 || cy != y1) {
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cx += sx;
        }
        if (twice <= dx) {
            error += dx;
            cy += sy;
        }
        cells.push_back({cx, cy});
    }
    return cells;
}

// The cells of a box as rows of text, top row first, "#" for a cell of the shape.
std::vector<std::string> picture(const std::vector<Cell>& cells, int left, int top, int width, int height)
{
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    for (const Cell& c : cells) {
        EXPECT_TRUE(c.x >= left && c.x < left + width && c.y >= top && c.y < top + height)
            << "cell " << c.x << ", " << c.y << " beyond the box";
        if (c.x >= left && c.x < left + width && c.y >= top && c.y < top + height)
            rows[static_cast<std::size_t>(c.y - top)][static_cast<std::size_t>(c.x - left)] = '#';
    }
    return rows;
}

TEST(ShapesTest, ALineGoesFromItsFirstEndToItsSecondInSingleStepsAsTheDragPaints)
{
    struct Case {
        std::string what;
        int x0, y0, x1, y1;
        std::vector<Cell> want;
    };
    const Case cases[] = {
        {"one cell", 4, 4, 4, 4, {{4, 4}}},
        {"right", 2, 3, 5, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"left", 5, 3, 2, 3, {{5, 3}, {4, 3}, {3, 3}, {2, 3}}},
        {"down", 3, 1, 3, 3, {{3, 1}, {3, 2}, {3, 3}}},
        {"up", 3, 3, 3, 1, {{3, 3}, {3, 2}, {3, 1}}},
        {"down right", 1, 1, 3, 3, {{1, 1}, {2, 2}, {3, 3}}},
        {"up left", 3, 3, 1, 1, {{3, 3}, {2, 2}, {1, 1}}},
        {"down left", 3, 1, 1, 3, {{3, 1}, {2, 2}, {1, 3}}},
        {"up right", 1, 3, 3, 1, {{1, 3}, {2, 2}, {3, 1}}},
        {"shallow", 1, 1, 6, 2, {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}}},
        {"steep", 2, 6, 1, 1, {{2, 6}, {2, 5}, {2, 4}, {1, 3}, {1, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lineCells(c.x0, c.y0, c.x1, c.y1), c.want);
    }
    // Every line from the middle of a grid to each cell of it, the sprite's far corners
    // included: the drag's cells, each a step from the one before, never further than
    // half a cell across the true line.
    std::vector<std::pair<int, int>> ends;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            ends.emplace_back(x, y);
    ends.emplace_back(55, 22);
    ends.emplace_back(1, 22);
    for (const auto& [x1, y1] : ends) {
        const int x0 = 5;
        const int y0 = 5;
        SCOPED_TRACE("to " + std::to_string(x1) + ", " + std::to_string(y1));
        const std::vector<Cell> cells = lineCells(x0, y0, x1, y1);
        EXPECT_EQ(cells, dragCells(x0, y0, x1, y1));
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1));
        EXPECT_EQ(cells.back(), (Cell{x1, y1}));
        const bool wide = std::abs(x1 - x0) >= std::abs(y1 - y0);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell c = cells[i];
            if (i > 0) {
                EXPECT_EQ(std::max(std::abs(c.x - cells[i - 1].x), std::abs(c.y - cells[i - 1].y)), 1);
            }
            // Across the line: between the cell and the true line at the cell's column
            // (a line wider than high) or row (one higher than wide).
            const double across = x0 == x1 && y0 == y1 ? 0.0
                                  : wide               ? y0 + double(y1 - y0) * (c.x - x0) / (x1 - x0) - c.y
                                                       : x0 + double(x1 - x0) * (c.y - y0) / (y1 - y0) - c.x;
            EXPECT_LE(std::abs(across), 0.5) << "cell " << c.x << ", " << c.y;
        }
    }
}

TEST(ShapesTest, RectanglesAndEllipsesLookLikeThis)
{
    struct Case {
        std::string what;
        std::vector<Cell> cells;
        int width, height;
        std::vector<std::string> want;
    };
    // Each box's top-left corner is (2, 3); the corners are given in different orders.
    const Case cases[] = {
        {"rectangle outline", rectangleCells(2, 3, 5, 5, ShapeFill::Outline), 4, 3, {"####", "#..#", "####"}},
        {"rectangle filled", rectangleCells(5, 5, 2, 3, ShapeFill::Filled), 4, 3, {"####", "####", "####"}},
        {"ellipse 5 x 5",
         ellipseCells(2, 3, 6, 7, ShapeFill::Outline),
         5,
         5,
         {".###.", "#...#", "#...#", "#...#", ".###."}},
        {"ellipse 8 x 8",
         ellipseCells(9, 3, 2, 10, ShapeFill::Outline),
         8,
         8,
         {"..####..", ".#....#.", "#......#", "#......#", "#......#", "#......#", ".#....#.", "..####.."}},
        {"ellipse 7 x 4 filled",
         ellipseCells(2, 6, 8, 3, ShapeFill::Filled),
         7,
         4,
         {".#####.", "#######", "#######", ".#####."}},
        {"ellipse 8 x 3", ellipseCells(2, 3, 9, 5, ShapeFill::Outline), 8, 3, {".######.", "#......#", ".######."}},
        {"ellipse 1 x 4", ellipseCells(2, 6, 2, 3, ShapeFill::Outline), 1, 4, {"#", "#", "#", "#"}},
        {"ellipse 8 x 2", ellipseCells(2, 3, 9, 4, ShapeFill::Outline), 8, 2, {"########", "########"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(picture(c.cells, 2, 3, c.width, c.height), c.want);
    }
}

// The cells of a shape in a box, as a grid with a free cell all round it.
class BoxGrid {
public:
    BoxGrid(int left, int top, int width, int height, const std::vector<Cell>& cells)
        : m_width(width)
        , m_height(height)
        , m_cells(static_cast<std::size_t>((width + 2) * (height + 2)), false)
    {
        for (const Cell& c : cells)
            m_cells[at(c.x - left, c.y - top)] = true;
    }
    // Column and row from 0 at the box's top-left cell; -1 and the size are the free
    // ring round it.
    bool has(int column, int row) const
    {
        return column >= -1 && column <= m_width && row >= -1 && row <= m_height && m_cells[at(column, row)];
    }
    // Whether the shape's cells hang together through sides and corners.
    bool connected(int columnFrom, int rowFrom) const { return reached(columnFrom, rowFrom, true, true) == count(); }
    // The cells that a walk from outside the box, through sides only and never onto a
    // cell of the shape, cannot reach: the shape and what it encloses.
    std::vector<std::pair<int, int>> enclosed() const
    {
        const std::vector<bool> outside = reachedFrom(-1, -1, false, false);
        std::vector<std::pair<int, int>> cells;
        for (int row = 0; row < m_height; ++row)
            for (int column = 0; column < m_width; ++column)
                if (!outside[at(column, row)])
                    cells.emplace_back(column, row);
        return cells;
    }
    std::size_t count() const
    {
        std::size_t n = 0;
        for (const bool c : m_cells)
            n += c;
        return n;
    }

private:
    std::size_t at(int column, int row) const
    {
        return static_cast<std::size_t>((row + 1) * (m_width + 2) + column + 1);
    }
    std::size_t reached(int column, int row, bool onShape, bool corners) const
    {
        std::size_t n = 0;
        for (const bool c : reachedFrom(column, row, onShape, corners))
            n += c;
        return n;
    }
    std::vector<bool> reachedFrom(int column, int row, bool onShape, bool corners) const
    {
        std::vector<bool> seen(m_cells.size(), false);
        std::vector<std::pair<int, int>> pending{{column, row}};
        seen[at(column, row)] = true;
        while (!pending.empty()) {
            const auto [c, r] = pending.back();
            pending.pop_back();
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int nc = c + dc;
                    const int nr = r + dr;
                    if ((dc != 0 && dr != 0 && !corners) || nc < -1 || nc > m_width || nr < -1 || nr > m_height ||
                        seen[at(nc, nr)] || has(nc, nr) != onShape)
                        continue;
                    seen[at(nc, nr)] = true;
                    pending.emplace_back(nc, nr);
                }
        }
        return seen;
    }

    int m_width;
    int m_height;
    std::vector<bool> m_cells;
};

// Every box from 1 x 1 to 8 x 8, and the sprite's largest and thinnest.
std::vector<std::pair<int, int>> boxSizes()
{
    std::vector<std::pair<int, int>> sizes;
    for (int height = 1; height <= 8; ++height)
        for (int width = 1; width <= 8; ++width)
            sizes.emplace_back(width, height);
    for (const auto& size : {std::pair{55, 22}, {55, 2}, {2, 22}, {32, 4}, {54, 3}})
        sizes.push_back(size);
    return sizes;
}

// The same shape whichever two opposite corners are given, in either order.
void expectTheSameFromEveryCornerPair(std::vector<Cell> (*shape)(int, int, int, int, ShapeFill), ShapeFill fill,
                                      int left, int top, int right, int bottom)
{
    const std::vector<Cell> want = shape(left, top, right, bottom, fill);
    EXPECT_EQ(shape(right, bottom, left, top, fill), want);
    EXPECT_EQ(shape(left, bottom, right, top, fill), want);
    EXPECT_EQ(shape(right, top, left, bottom, fill), want);
}

// Row by row from the top, each row from the left, no cell twice.
void expectInRowOrder(const std::vector<Cell>& cells)
{
    for (std::size_t i = 1; i < cells.size(); ++i)
        EXPECT_TRUE(cells[i - 1].y < cells[i].y || (cells[i - 1].y == cells[i].y && cells[i - 1].x < cells[i].x))
            << "cell " << cells[i].x << ", " << cells[i].y << " after " << cells[i - 1].x << ", " << cells[i - 1].y;
}

TEST(ShapesTest, ARectangleIsTheBoxsBorderOrAllOfIt)
{
    for (const auto& [width, height] : boxSizes()) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const int left = 3;
        const int top = 2;
        const int right = left + width - 1;
        const int bottom = top + height - 1;
        for (const ShapeFill fill : {ShapeFill::Outline, ShapeFill::Filled}) {
            const std::vector<Cell> cells = rectangleCells(left, top, right, bottom, fill);
            expectInRowOrder(cells);
            expectTheSameFromEveryCornerPair(rectangleCells, fill, left, top, right, bottom);
            const BoxGrid grid(left, top, width, height, cells);
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column) {
                    const bool border = row == 0 || row == height - 1 || column == 0 || column == width - 1;
                    EXPECT_EQ(grid.has(column, row), border || fill == ShapeFill::Filled) << column << ", " << row;
                }
            EXPECT_EQ(grid.count(), cells.size()) << "a cell beyond the box";
        }
    }
}

TEST(ShapesTest, AnEllipseIsSymmetricClosedAndTouchesTheFourSidesButNotTheCorners)
{
    for (const auto& [width, height] : boxSizes()) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const int left = 3;
        const int top = 2;
        const int right = left + width - 1;
        const int bottom = top + height - 1;
        const std::vector<Cell> outline = ellipseCells(left, top, right, bottom, ShapeFill::Outline);
        const std::vector<Cell> filled = ellipseCells(left, top, right, bottom, ShapeFill::Filled);
        expectInRowOrder(outline);
        expectInRowOrder(filled);
        expectTheSameFromEveryCornerPair(ellipseCells, ShapeFill::Outline, left, top, right, bottom);
        expectTheSameFromEveryCornerPair(ellipseCells, ShapeFill::Filled, left, top, right, bottom);

        const BoxGrid grid(left, top, width, height, outline);
        ASSERT_EQ(grid.count(), outline.size()) << "a cell beyond the box";
        bool touches[4] = {false, false, false, false}; // left, right, top, bottom
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                EXPECT_EQ(grid.has(column, row), grid.has(width - 1 - column, row)) << column << ", " << row;
                EXPECT_EQ(grid.has(column, row), grid.has(column, height - 1 - row)) << column << ", " << row;
                if (grid.has(column, row)) {
                    touches[0] |= column == 0;
                    touches[1] |= column == width - 1;
                    touches[2] |= row == 0;
                    touches[3] |= row == height - 1;
                }
            }
        EXPECT_TRUE(touches[0] && touches[1] && touches[2] && touches[3]);
        EXPECT_TRUE(grid.connected(outline.front().x - left, outline.front().y - top)) << "a gap in the outline";
        if (width >= 5 && height >= 5) {
            EXPECT_FALSE(grid.has(0, 0) || grid.has(width - 1, 0) || grid.has(0, height - 1) ||
                         grid.has(width - 1, height - 1));
        }
        if (width == 1 || height == 1) {
            EXPECT_EQ(outline, rectangleCells(left, top, right, bottom, ShapeFill::Filled)) << "not the line";
        }

        std::vector<std::pair<int, int>> filledCells;
        for (const Cell& c : filled)
            filledCells.emplace_back(c.x - left, c.y - top);
        EXPECT_EQ(filledCells, grid.enclosed()) << "not the outline and what it encloses";
    }
}

} // namespace
} // namespace sprite
