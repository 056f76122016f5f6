/*
 * Checks the BASIC source text that ExportWriter makes from one sprite or from a named set. Some
 * tests compare the text byte for byte with an expected file. The others split it into lines,
 * execute them with runBasic and compare what the run recorded (arrays dimensioned, cells loaded,
 * pixels plotted) with the sprites the text came from, so a wrong loading or drawing loop fails
 * even where no expected text is spelled out. Small helpers build sprites and sets with
 * predictable cells; the tests share no state.
 */
#include "export/export_writer.h"

#include "basic_run.h"
#include "console/rounding.h"
#include "console/screen_mode.h"
#include "editor/sprite.h"
#include "support/exported_text.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace sprite {
namespace {

using test::BasicRun;
using test::runBasic;
using test::splitLines;
using test::spriteOf;

// The outer vector holds rows, so height sizes it and width sizes the inner one: filledSprite(55,
// 2, 255) has two rows of 55 cells.
Sprite filledSprite(int width, int height, int value)
{
    return spriteOf(
        test::CellRows(static_cast<std::size_t>(height), std::vector<int>(static_cast<std::size_t>(width), value)));
}

// The cells that the run drew for the array, as (x, y) of the array: the pixels less the
// drawing's offsets.
std::map<std::pair<int, int>, double> drawnCells(const BasicRun& run, const BasicRun::Drawing& drawing)
{
    // The program's loops count from 1, so in a drawing with dx = 4 the pixel (5, 1) becomes key
    // (1, 1), the key the array uses for that cell. That lets callers compare the result directly
    // with an array's cells.
    std::map<std::pair<int, int>, double> cells;
    for (const auto& [pixel, drawn] : run.plotted)
        if (drawn.name == drawing.name)
            cells[{pixel.first - drawing.dx, pixel.second - drawing.dy}] = drawn.colour;
    return cells;
}

TEST(ExportWriterTest, WorkedExampleByteForByte)
{
    const Sprite sprite = spriteOf({
        {5, 0, 12},
        {255, 40, 7},
    });
    const std::string expected = test::exportedThreeByTwo("DATA 255 , 40 , 7 ");

    const std::string bytes = ExportWriter(ScreenMode::Screen13, sprite).text();

    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 552u);
    EXPECT_EQ(splitLines(bytes).size(), 19u);
    // The SCREEN line has 37 characters and its CR LF 2 more, so offset 39 starts the first DATA
    // row. Spelling its 18 bytes in hex pins the blanks around the commas, the trailing blank and
    // the CR LF.
    EXPECT_EQ(bytes.substr(37 + 2, 18),
              std::string("\x44\x41\x54\x41\x20\x35\x20\x2C\x20\x30\x20\x2C\x20\x31\x32\x20\x0D\x0A"));
}

// Each case is written, read back and run: the loader must rebuild the sprite and the
// example loop must plot every cell with its colour.
TEST(ExportWriterTest, FileReadBackRebuildsTheSprite)
{
    struct Case {
        const char* name;
        ScreenMode mode;
        Sprite sprite;
        // Counted without the line end: 5 for "DATA ", the digits, 3 for each separator and 1
        // trailing blank. For 55 cells of 255 that is 5 + 55 * 3 + 54 * 3 + 1 = 333.
        std::size_t rowLineLength; // 0: not checked
        const char* firstRowLine;  // nullptr: not checked
    };
    // The values step by 7 along x and 13 along y, so swapped coordinates or a slipped READ would
    // show. Cell (55, 22) gets (385 + 286) % 256 = 159.
    Sprite mixed = filledSprite(55, 22, 0);
    for (int y = 1; y <= 22; ++y)
        for (int x = 1; x <= 55; ++x)
            mixed.setCell(static_cast<float>(x), static_cast<float>(y), static_cast<float>((x * 7 + y * 13) % 256));
    Sprite screen12 = filledSprite(4, 3, 0);
    screen12.setCell(1, 1, 15);
    screen12.setCell(4, 3, 9);
    screen12.setCell(2, 2, 1);

    const Case cases[] = {
        {"two wide", ScreenMode::Screen13, spriteOf({{0, 15}, {15, 0}}), 12, "DATA 0 , 15 "},
        {"55 wide, all 255", ScreenMode::Screen13, filledSprite(55, 2, 255), 333, nullptr},
        {"55 wide, all 0", ScreenMode::Screen13, filledSprite(55, 2, 0), 223, nullptr},
        {"nothing painted", ScreenMode::Screen13, Sprite::create(3, 4), 15, "DATA 0 , 0 , 0 "},
        {"Screen12", ScreenMode::Screen12, screen12, 0, "DATA 15 , 0 , 0 , 0 "},
        {"largest, height 22", ScreenMode::Screen13, mixed, 0, nullptr},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = static_cast<int>(c.sprite.width);
        const int height = static_cast<int>(c.sprite.height);

        const std::vector<std::string> lines = splitLines(ExportWriter(c.mode, c.sprite).text());

        // One DATA line per row, plus 17 others: the SCREEN line, 4 remarks, 7 lines that load the
        // array and 5 that draw it. A wrong count must end the test here, because the loop below
        // indexes lines by row.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(height + 17));
        EXPECT_EQ(lines[0], c.mode == ScreenMode::Screen13 ? "SCREEN 13 '320/200/256 graphics mode."
                                                           : "SCREEN 12 '640/480/16 graphics mode.");
        if (c.firstRowLine) {
            EXPECT_EQ(lines[1], c.firstRowLine);
        }
        for (int y = 1; y <= height; ++y) {
            const std::string& row = lines[static_cast<std::size_t>(y)];
            // READ takes DATA values one after another without regard to lines, so a row with a
            // value too many or too few would shift the rows after it.
            EXPECT_EQ(std::count(row.begin(), row.end(), ','), width - 1) << row;
            if (c.rowLineLength) {
                EXPECT_EQ(row.size(), c.rowLineLength) << row;
            }
        }

        const BasicRun run = runBasic(lines);
        // A writer given a bare sprite has no name to use and calls the array pic.
        ASSERT_EQ(run.dimOrder, std::vector<std::string>{"pic"});
        const BasicRun::Array& pic = run.arrays.at("pic");
        EXPECT_EQ(pic.width, width);
        EXPECT_EQ(pic.height, height);
        // The loop at the end visits only the sprite's own coordinates; this count is what catches
        // extra cells.
        EXPECT_EQ(pic.cells.size(), static_cast<std::size_t>(width * height));
        EXPECT_EQ(run.drawings, (std::vector<BasicRun::Drawing>{{"pic", 0, 0}}));
        // Comparing whole maps fails on a missing, an extra or a miscoloured pixel alike.
        EXPECT_EQ(drawnCells(run, {"pic", 0, 0}), pic.cells);
        for (int y = 1; y <= height; ++y)
            for (int x = 1; x <= width; ++x)
                EXPECT_EQ(pic.cells.at({x, y}), c.sprite.cell(static_cast<float>(x), static_cast<float>(y)))
                    << "at (" << x << ", " << y << ")";
    }
}

// A set whose sprites have the given sizes, named s1, s2, ... with cells that differ
// from sprite to sprite.
SpriteSet setOfSizes(ScreenMode mode, const std::vector<std::pair<int, int>>& sizes)
{
    // One more than the highest colour number, so that the remainder below can reach the highest
    // colour but never pass it.
    const int colours = geometryOf(mode).highestColour + 1;
    SpriteSet set;
    for (const auto& [width, height] : sizes) {
        // Taken before the sprite is added, so numbering starts at 1. It shifts the cells by 5 per
        // sprite: with 16 colours, cell (1, 1) is 25 % 16 = 9 in s1 and 30 % 16 = 14 in s2, so an
        // array loaded from its neighbour's DATA is noticed.
        const int n = static_cast<int>(set.size()) + 1;
        Sprite sprite = Sprite::create(static_cast<float>(width), static_cast<float>(height));
        for (int y = 1; y <= height; ++y)
            for (int x = 1; x <= width; ++x)
                sprite.setCell(static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>((x * 7 + y * 13 + n * 5) % colours));
        set.push_back({"s" + std::to_string(n), sprite});
    }
    return set;
}

std::vector<std::pair<int, int>> repeated(int count, std::pair<int, int> size)
{
    return std::vector<std::pair<int, int>>(static_cast<std::size_t>(count), size);
}

template <typename... Parts>
std::vector<std::pair<int, int>> joined(Parts... parts)
{
    // The comma fold runs the inserts from left to right, and that order decides the names s1, s2,
    // ... and the places in the example.
    std::vector<std::pair<int, int>> sizes;
    (sizes.insert(sizes.end(), parts.begin(), parts.end()), ...);
    return sizes;
}

TEST(ExportWriterTest, ASetIsWrittenSpriteAfterSprite)
{
    const SpriteSet set = {
        {"walk", spriteOf({{5, 0, 12}, {255, 40, 7}})},
        {"walk2", spriteOf({{1, 2}, {3, 4}})},
        {"Sword", spriteOf({{9, 0}, {0, 9}, {15, 15}})},
    };
    // Each loading loop follows its own DATA, and the drawing loops come after the last loader.
    // The SCREEN line and the remarks appear once. A sprite's x offset is the previous offset plus
    // the previous width plus one blank column: 0 + 3 + 1 = 4 for walk2, then 4 + 2 + 1 = 7 for
    // Sword. An offset of 0 is not written into PSET at all.
    const std::string expected = "SCREEN 13 '320/200/256 graphics mode.\r\n"
                                 "DATA 5 , 0 , 12 \r\n"
                                 "DATA 255 , 40 , 7 \r\n"
                                 "'For multiple sprites in one program, change 'pic', as\r\n"
                                 "'seen below, to a defining name, for example 'sword'.\r\n"
                                 "'The loading section should be set beneath its\r\n"
                                 "'corresponding DATA.\r\n"
                                 "DIM walk( 3 , 2 ) 'loading the sprite into an array:\r\n"
                                 "FOR y = 1 TO 2 \r\n"
                                 "        FOR x = 1 TO 3 \r\n"
                                 "        READ z\r\n"
                                 "        walk(x, y) = z\r\n"
                                 "        NEXT x\r\n"
                                 "NEXT y\r\n"
                                 "DATA 1 , 2 \r\n"
                                 "DATA 3 , 4 \r\n"
                                 "DIM walk2( 2 , 2 ) 'loading the sprite into an array:\r\n"
                                 "FOR y = 1 TO 2 \r\n"
                                 "        FOR x = 1 TO 2 \r\n"
                                 "        READ z\r\n"
                                 "        walk2(x, y) = z\r\n"
                                 "        NEXT x\r\n"
                                 "NEXT y\r\n"
                                 "DATA 9 , 0 \r\n"
                                 "DATA 0 , 9 \r\n"
                                 "DATA 15 , 15 \r\n"
                                 "DIM Sword( 2 , 3 ) 'loading the sprite into an array:\r\n"
                                 "FOR y = 1 TO 3 \r\n"
                                 "        FOR x = 1 TO 2 \r\n"
                                 "        READ z\r\n"
                                 "        Sword(x, y) = z\r\n"
                                 "        NEXT x\r\n"
                                 "NEXT y\r\n"
                                 "FOR y = 1 TO 2 'an example of the sprite being drawn:\r\n"
                                 "        FOR x = 1 TO 3 \r\n"
                                 "        PSET (x, y), walk(x, y)\r\n"
                                 "        NEXT x\r\n"
                                 "NEXT y\r\n"
                                 "FOR y = 1 TO 2 'an example of the sprite being drawn:\r\n"
                                 "        FOR x = 1 TO 2 \r\n"
                                 "        PSET (x + 4, y), walk2(x, y)\r\n"
                                 "        NEXT x\r\n"
                                 "NEXT y\r\n"
                                 "FOR y = 1 TO 3 'an example of the sprite being drawn:\r\n"
                                 "        FOR x = 1 TO 2 \r\n"
                                 "        PSET (x + 7, y), Sword(x, y)\r\n"
                                 "        NEXT x\r\n"
                                 "NEXT y\r\n";

    EXPECT_EQ(ExportWriter(ScreenMode::Screen13, set).text(), expected);
}

TEST(ExportWriterTest, OneSpriteIsTheFileOfOneSpriteUnderItsName)
{
    const Sprite sprite = spriteOf({{5, 0, 12}, {255, 40, 7}});
    const std::string pic = test::exportedThreeByTwo("DATA 255 , 40 , 7 ");
    EXPECT_EQ(ExportWriter(ScreenMode::Screen13, SpriteSet{{"pic", sprite}}).text(), pic);

    // Only the array's own lines change; the comments still speak of 'pic'.
    std::string walk = pic;
    // Searching with the parenthesis passes over the quoted 'pic' in the remarks. Only the 3
    // letters are replaced, and the search resumes at the new name, which holds no match, so the
    // loop ends.
    for (std::size_t at = walk.find("pic("); at != std::string::npos; at = walk.find("pic(", at))
        walk.replace(at, 3, "walk");
    EXPECT_EQ(ExportWriter(ScreenMode::Screen13, SpriteSet{{"walk", sprite}}).text(), walk);
}

// The example lays the sprites out as text runs, and a run of the file draws them there:
// each array holds its sprite's cells, and each drawn sprite lies whole on the screen, over
// no other. "spots" are drawings at their places in the example's order.
TEST(ExportWriterTest, TheExampleDrawsTheSpritesSideBySideInRowsThatFitTheScreen)
{
    using Drawing = BasicRun::Drawing;
    // Loops count from 1, so a sprite of width w at offset dx covers columns dx + 1 to dx + w. At
    // 280, a width of 39 ends in 319, the last column of Screen13; a width of 40 would reach 320,
    // so that sprite starts the next row, at 22 + 1 = 23. Rows work alike: from offset 184 a
    // height of 15 ends in row 199, while 16 would pass the bottom.
    const struct Case {
        const char* name;
        ScreenMode mode;
        std::vector<std::pair<int, int>> sizes;
        // Sprites past this count are still loaded, just not drawn. Squares of 16 advance by 17,
        // so 18 fit across (17 * 17 + 16 = 305) and 11 down (10 * 17 + 16 = 186): 198 of the
        // thousand.
        std::size_t drawn;
        std::vector<std::pair<std::size_t, Drawing>> spots;
    } cases[] = {
        {"one", ScreenMode::Screen13, {{3, 2}}, 1, {{0, {"s1", 0, 0}}}},
        {"three in a row, a blank column between",
         ScreenMode::Screen13,
         {{3, 2}, {2, 2}, {2, 3}},
         3,
         {{0, {"s1", 0, 0}}, {1, {"s2", 4, 0}}, {2, {"s3", 7, 0}}}},
        {"one that ends in the screen's last column stays on the row",
         ScreenMode::Screen13,
         joined(repeated(5, {55, 22}), repeated(1, {39, 10}), repeated(1, {2, 2})),
         7,
         {{5, {"s6", 280, 0}}, {6, {"s7", 0, 23}}}},
        {"one that would pass it starts the next row",
         ScreenMode::Screen13,
         joined(repeated(5, {55, 22}), repeated(2, {40, 10})),
         7,
         {{4, {"s5", 224, 0}}, {5, {"s6", 0, 23}}, {6, {"s7", 41, 23}}}},
        {"the next row starts below the tallest of the row",
         ScreenMode::Screen13,
         {{55, 5}, {55, 20}, {55, 3}, {55, 2}, {55, 2}, {55, 2}},
         6,
         {{5, {"s6", 0, 21}}}},
        {"one that ends on the screen's last row is drawn",
         ScreenMode::Screen13,
         joined(repeated(40, {55, 22}), repeated(1, {55, 15})),
         41,
         {{35, {"s36", 0, 161}}, {39, {"s40", 224, 161}}, {40, {"s41", 0, 184}}}},
        {"the first that would pass the bottom ends the example, though later ones would fit",
         ScreenMode::Screen13,
         joined(repeated(40, {55, 22}), repeated(1, {55, 16}), repeated(1, {2, 2})),
         40,
         {{39, {"s40", 224, 161}}}},
        {"640 x 480 in Screen12",
         ScreenMode::Screen12,
         repeated(221, {55, 22}),
         220,
         {{10, {"s11", 560, 0}}, {11, {"s12", 0, 23}}, {219, {"s220", 560, 437}}}},
        {"a thousand sprites of 16 x 16",
         ScreenMode::Screen13,
         repeated(1000, {16, 16}),
         198,
         {{17, {"s18", 289, 0}}, {18, {"s19", 0, 17}}, {197, {"s198", 289, 170}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpriteSet set = setOfSizes(c.mode, c.sizes);
        const ModeGeometry screen = geometryOf(c.mode);

        const BasicRun run = runBasic(splitLines(ExportWriter(c.mode, set).text()));

        // Every sprite is loaded, in order, with exactly its cells.
        ASSERT_EQ(run.dimOrder.size(), set.size());
        // The sizes were asserted equal first, so the set's positions are valid in dimOrder too.
        for (std::size_t i = 0; i < set.size(); ++i) {
            ASSERT_EQ(run.dimOrder[i], set[i].name);
            const BasicRun::Array& array = run.arrays.at(set[i].name);
            EXPECT_EQ(array.width, toInteger(set[i].sprite.width));
            EXPECT_EQ(array.height, toInteger(set[i].sprite.height));
            EXPECT_EQ(array.cells.size(), static_cast<std::size_t>(array.width * array.height));
            // This visits the cells the run loaded, so a cell that was never loaded is caught by
            // the count above, not here.
            for (const auto& [cell, value] : array.cells)
                ASSERT_EQ(value, set[i].sprite.cell(static_cast<float>(cell.first), static_cast<float>(cell.second)))
                    << set[i].name << " at (" << cell.first << ", " << cell.second << ")";
        }

        // The first sprites are drawn, in order, each whole and as its array holds it, on
        // the screen and over no other.
        ASSERT_EQ(run.drawings.size(), c.drawn);
        // Pairing drawing i with sprite i demands an unbroken start of the set: none skipped and
        // none out of order.
        for (std::size_t i = 0; i < run.drawings.size(); ++i) {
            ASSERT_EQ(run.drawings[i].name, set[i].name);
            EXPECT_EQ(drawnCells(run, run.drawings[i]), run.arrays.at(set[i].name).cells) << set[i].name;
        }
        EXPECT_EQ(run.overdrawnPixels, 0);
        for (const auto& [pixel, drawn] : run.plotted)
            ASSERT_TRUE(pixel.first >= 0 && pixel.first < screen.widthPx && pixel.second >= 0 &&
                        pixel.second < screen.heightPx)
                << drawn.name << " at (" << pixel.first << ", " << pixel.second << ")";
        for (const auto& [index, drawing] : c.spots)
            EXPECT_EQ(run.drawings.at(index), drawing) << "drawing " << index;
    }
}

} // namespace
} // namespace sprite
