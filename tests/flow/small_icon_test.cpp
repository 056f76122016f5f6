/*
 * Checks the pixels of the small icon at 16, 24, 32 and 48 pixels a side. The RGBA bytes go
 * through picture, which makes one string a row, so that a failed comparison prints as a drawing.
 * The 16 pixel icon is compared letter by letter; the larger ones are checked by margin, border,
 * colours and the place and area of the yellow cell.
 */
#include "flow/small_icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite {
namespace {

// One letter a pixel: '.' transparent, 'g' the grey grid line, 'k' a black cell, 'y' the
// painted yellow cell; '?' anything else.
std::vector<std::string> picture(const std::vector<std::uint8_t>& rgba, int sizePx)
{
    std::vector<std::string> rows;
    for (int y = 0; y < sizePx; ++y) {
        std::string row;
        for (int x = 0; x < sizePx; ++x) {
            // Four bytes a pixel, with the rows packed end to end: at size 16, pixel (1, 2) starts
            // at byte (2 * 16 + 1) * 4 = 132.
            const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * sizePx + x) * 4)];
            // A colour matches only at full opacity, so a half transparent grey becomes '?' and
            // not 'g'.
            const auto is = [&](int r, int g, int b) { return p[0] == r && p[1] == g && p[2] == b && p[3] == 255; };
            row += p[3] == 0 ? '.' : is(170, 170, 170) ? 'g' : is(0, 0, 0) ? 'k' : is(255, 255, 85) ? 'y' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(SmallIcon, At16PixelsIsAGridWithItsMiddleCellPainted)
{
    const std::vector<std::string> expected = {
        "gggggggggggggggg", "gkkkkgkkkkgkkkkg", "gkkkkgkkkkgkkkkg", "gkkkkgkkkkgkkkkg",
        "gkkkkgkkkkgkkkkg", "gggggggggggggggg", "gkkkkgyyyygkkkkg", "gkkkkgyyyygkkkkg",
        "gkkkkgyyyygkkkkg", "gkkkkgyyyygkkkkg", "gggggggggggggggg", "gkkkkgkkkkgkkkkg",
        "gkkkkgkkkkgkkkkg", "gkkkkgkkkkgkkkkg", "gkkkkgkkkkgkkkkg", "gggggggggggggggg",
    };
    EXPECT_EQ(picture(drawSmallIcon(16), 16), expected);
}

// At the larger sizes: an even margin, a grey border line all round, the painted cell a
// square in the very middle, and only the four colours.
TEST(SmallIcon, LargerSizesKeepTheGridCentredWithOnePaintedSquare)
{
    const struct {
        int sizePx;
        int marginPx;
        int cellPx;
    } cases[] = {{24, 1, 6}, {32, 0, 8}, {48, 0, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.sizePx));
        const std::vector<std::string> rows = picture(drawSmallIcon(c.sizePx), c.sizePx);
        const int first = c.marginPx;
        // The last grid pixel, inclusive: at size 24 with a margin of 1 the grid runs from 1 to
        // 22.
        const int last = c.sizePx - 1 - c.marginPx;
        int yellow = 0;
        for (int y = 0; y < c.sizePx; ++y)
            for (int x = 0; x < c.sizePx; ++x) {
                const char pixel = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                const bool outside = x < first || x > last || y < first || y > last;
                const bool border = !outside && (x == first || x == last || y == first || y == last);
                if (outside)
                    ASSERT_EQ(pixel, '.') << "pixel (" << x << ", " << y << ")";
                else if (border)
                    ASSERT_EQ(pixel, 'g') << "pixel (" << x << ", " << y << ")";
                else
                    ASSERT_NE(pixel, '?') << "pixel (" << x << ", " << y << ")";
                yellow += pixel == 'y';
            }
        EXPECT_EQ(yellow, c.cellPx * c.cellPx);
        const auto centre = static_cast<std::size_t>(c.sizePx / 2);
        EXPECT_EQ(rows[centre][centre], 'y');
        // These two probes hit the top row and the right column of the cell. At size 24 the centre
        // is 12 and a centred 6 pixel cell spans 9 to 14, so they read row 9 and column 14.
        EXPECT_EQ(rows[centre - static_cast<std::size_t>(c.cellPx / 2)][centre], 'y');
        EXPECT_EQ(rows[centre][centre + static_cast<std::size_t>(c.cellPx / 2) - 1], 'y');
    }
}

} // namespace
} // namespace sprite
