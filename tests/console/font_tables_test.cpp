/*
 * Pins the glyph and palette tables at three levels: sample letters as pictures, properties that
 * hold across codes, and a checksum over each whole table. Glyphs are stored as one byte per pixel
 * row, 8 or 16 bytes for each code, and glyphPicture and glyphRows cut one glyph out by that
 * layout. The checksums catch a change anywhere in a table, while the other tests help to show
 * what is wrong with it.
 */
#include "console/font_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sprite {
namespace {

// FNV-1a in 64 bits. The result depends on the order of the bytes as well as their values, so two
// swapped glyphs are noticed too.
template <std::size_t N>
std::uint64_t fnv1a64(const std::array<std::uint8_t, N>& bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        // Unsigned arithmetic wraps modulo 2^64, which the hash relies on. The XOR has to come
        // before the multiplication; the other order is a different hash.
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

// One string per pixel row, '#' for a set pixel, so a failing glyph prints as a picture.
template <std::size_t N>
std::vector<std::string> glyphPicture(const std::array<std::uint8_t, N>& table, int code, int rows)
{
    std::vector<std::string> picture;
    for (int r = 0; r < rows; ++r) {
        // For 'A' (65) with 8 rows, the bytes are 520 to 527. The rows argument must match the
        // table's glyph height, or the slice starts inside another glyph.
        const std::uint8_t bits = table[static_cast<std::size_t>(code * rows + r)];
        std::string line;
        // The highest bit is the leftmost pixel, so 0x30 prints as "..##....".
        for (int x = 0; x < 8; ++x)
            line += (bits & (0x80 >> x)) ? '#' : '.';
        picture.push_back(line);
    }
    return picture;
}

template <std::size_t N>
std::vector<std::uint8_t> glyphRows(const std::array<std::uint8_t, N>& table, int code, int rows)
{
    // The range stays inside the table for codes 0 to 255 when rows is the glyph height.
    const auto first = table.begin() + code * rows;
    // The braces call the vector's iterator-range constructor, as iterators do not convert to
    // bytes; the end is exclusive.
    return {first, first + rows};
}

TEST(FontTables, LetterAIn8x8)
{
    EXPECT_EQ(glyphPicture(kGlyphs8x8, 'A', 8), (std::vector<std::string>{
                                                    "..##....",
                                                    ".####...",
                                                    "##..##..",
                                                    "##..##..",
                                                    "######..",
                                                    "##..##..",
                                                    "##..##..",
                                                    "........",
                                                }));
}

TEST(FontTables, LetterAIn8x16)
{
    // The blank rows matter too: two above the letter and four below fix its height in the cell.
    EXPECT_EQ(glyphPicture(kGlyphs8x16, 'A', 16), (std::vector<std::string>{
                                                      "........",
                                                      "........",
                                                      "...#....",
                                                      "..###...",
                                                      ".##.##..",
                                                      "##...##.",
                                                      "##...##.",
                                                      "#######.",
                                                      "##...##.",
                                                      "##...##.",
                                                      "##...##.",
                                                      "##...##.",
                                                      "........",
                                                      "........",
                                                      "........",
                                                      "........",
                                                  }));
}

// Block and box-drawing glyphs must fill their cells to the edges so that neighbouring
// cells join; a glyph placed one row or column off in its cell breaks that.
TEST(FontTables, BlockAndBoxGlyphsReachTheCellEdges)
{
    using Rows = std::vector<std::uint8_t>;
    // 0xDB is the full block, with every pixel set.
    EXPECT_EQ(glyphRows(kGlyphs8x8, 0xDB, 8), Rows(8, 0xFF));
    EXPECT_EQ(glyphRows(kGlyphs8x16, 0xDB, 16), Rows(16, 0xFF));
    // 0xB3 is the vertical line. 0x18 sets columns 3 and 4, and the same byte in every row lets
    // the line run on into the cells above and below.
    EXPECT_EQ(glyphRows(kGlyphs8x8, 0xB3, 8), Rows(8, 0x18));
    EXPECT_EQ(glyphRows(kGlyphs8x16, 0xB3, 16), Rows(16, 0x18));

    // 0xC5 is the crossing of two lines: the vertical line with one full row through it, at row 4
    // of 8 or row 7 of 16. The full row reaches both side edges.
    Rows cross8(8, 0x18);
    cross8[4] = 0xFF;
    EXPECT_EQ(glyphRows(kGlyphs8x8, 0xC5, 8), cross8);
    Rows cross16(16, 0x18);
    cross16[7] = 0xFF;
    EXPECT_EQ(glyphRows(kGlyphs8x16, 0xC5, 16), cross16);
}

// Only the three blank codes are empty: a code that rendered nothing would mean a missing
// or wrong mapping to the font.
TEST(FontTables, OnlyCodes0And32And255AreBlank)
{
    for (int code = 0; code < 256; ++code) {
        // Code 255 is the code page's no-break space. The test works both ways: these three must
        // be empty, and each other code must set at least one pixel in both sizes.
        const bool blank = code == 0 || code == ' ' || code == 255;
        bool any8 = false;
        for (std::uint8_t row : glyphRows(kGlyphs8x8, code, 8))
            any8 = any8 || row != 0;
        bool any16 = false;
        for (std::uint8_t row : glyphRows(kGlyphs8x16, code, 16))
            any16 = any16 || row != 0;
        EXPECT_EQ(any8, !blank) << "8x8 code " << code;
        EXPECT_EQ(any16, !blank) << "8x16 code " << code;
    }
}

TEST(FontTables, PaletteEntries)
{
    struct Case {
        int index;
        std::array<std::uint8_t, 3> rgb;
    };
    const Case cases[] = {
        {0, {0, 0, 0}},    {1, {0, 0, 42}},    {6, {42, 21, 0}},   {7, {42, 42, 42}}, {8, {21, 21, 21}},
        {9, {21, 21, 63}}, {11, {21, 63, 63}}, {15, {63, 63, 63}}, {16, {0, 0, 0}},   {31, {63, 63, 63}},
        {32, {0, 0, 63}},  {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // An entry is three bytes in the order red, green, blue, so entry 6 occupies bytes 18 to
        // 20.
        const auto first = kVgaPalette6Bit.begin() + c.index * 3;
        EXPECT_EQ((std::array<std::uint8_t, 3>{first[0], first[1], first[2]}), c.rgb) << "entry " << c.index;
    }
    // Six bits hold 0 to 63. The sampled entries above cannot show this for the whole table.
    for (std::uint8_t v : kVgaPalette6Bit)
        EXPECT_LE(v, 63);
}

TEST(FontTables, WidenDacValue)
{
    // The expected values match the six bits shifted up by two with their top two bits repeated
    // below: 48 gives 192 + 3 = 195, and 63 gives 252 + 3 = 255. Multiplying by 4 would stop at
    // 252, and scaling by 255 / 63 would give 194 for 48.
    const std::array<std::array<int, 2>, 6> cases = {{{0, 0}, {1, 4}, {21, 85}, {42, 170}, {48, 195}, {63, 255}}};
    for (const auto& [six, eight] : cases)
        EXPECT_EQ(widenDacValue(static_cast<std::uint8_t>(six)), eight) << six;
}

// Pinned over the whole tables, so any change to the generated file shows up here and has
// to be made on purpose.
TEST(FontTables, Checksums)
{
    EXPECT_EQ(fnv1a64(kGlyphs8x8), 0xD9DBBC3DF2C7B6B6ULL);
    EXPECT_EQ(fnv1a64(kGlyphs8x16), 0x6FFF41D644F1E76CULL);
    EXPECT_EQ(fnv1a64(kVgaPalette6Bit), 0x89D84C4CA8B0E1E7ULL);
}

} // namespace
} // namespace sprite
