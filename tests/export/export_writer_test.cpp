/*
 * Checks the BASIC file the writer produces, once byte for byte and then by running it. The text
 * is split into lines, and a small interpreter carries out the loader loops and the example loops
 * on them. What the loader puts into pic must equal the sprite, and what the example plots must
 * equal pic. The interpreter knows just the statements the writer uses, so a new kind of statement
 * in the exported file has to be added to it as well.
 */
#include "export/export_writer.h"

#include "editor/sprite.h"
#include "support/exported_text.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sprite {
namespace {

using test::spriteOf;

Sprite filledSprite(int width, int height, int value)
{
    // The parentheses choose the count-and-value constructors: height rows, each of width equal
    // values. Braces would be taken as a list of elements.
    return spriteOf(
        test::CellRows(static_cast<std::size_t>(height), std::vector<int>(static_cast<std::size_t>(width), value)));
}

// Splits the file at CR LF; fails the test if the file does not end with one or if a
// lone CR or LF stands anywhere.
std::vector<std::string> splitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A CR counts as a line end only with an LF right behind it, which is then skipped. A lone
        // CR or LF falls to the other branch and fails the check for printable ASCII.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            EXPECT_TRUE(c >= 32 && c < 127) << "byte " << i << " is " << int(static_cast<unsigned char>(c));
            line.push_back(c);
        }
    }
    EXPECT_TRUE(line.empty()) << "the last line has no CR LF: " << line;
    return lines;
}

// Just enough BASIC to run the exported file: DATA, DIM, FOR/NEXT, READ, the
// assignment to pic and PSET. Running it is the check that the loader and the example
// put the sprite back where it came from.
struct BasicRun {
    std::string modeLine;
    // Stays -1 if no DIM line is run, which matches no sprite size.
    int dimWidth = -1;
    int dimHeight = -1;
    // Keyed by (x, y), so its size tells how many different cells the loader filled.
    std::map<std::pair<int, int>, double> pic;
    std::map<std::pair<int, int>, double> plotted;
};

std::string withoutComment(const std::string& line)
{
    const auto quote = line.find('\'');
    return quote == std::string::npos ? line : line.substr(0, quote);
}

std::string trimmed(std::string text)
{
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

BasicRun runBasic(const std::vector<std::string>& lines)
{
    BasicRun run;
    std::vector<double> data;
    // All values are gathered before the program runs, because READ in BASIC draws on the DATA
    // lines in order wherever they stand.
    for (const std::string& line : lines) {
        if (line.rfind("DATA", 0) == 0) {
            std::stringstream values(line.substr(4));
            std::string value;
            while (std::getline(values, value, ','))
                data.push_back(std::stod(value));
        }
    }

    struct Loop {
        char variable;
        double last;
        // Index of the line after the FOR, where NEXT goes back to.
        std::size_t bodyStart;
    };
    std::vector<Loop> loops;
    std::map<char, double> variables;
    std::size_t nextData = 0;
    auto value = [&](char name) { return static_cast<int>(variables.at(name)); };

    for (std::size_t pc = 0; pc < lines.size(); ++pc) {
        const std::string statement = trimmed(withoutComment(lines[pc]));
        if (statement.rfind("SCREEN", 0) == 0) {
            run.modeLine = lines[pc];
        } else if (statement.rfind("DATA", 0) == 0 || statement.empty()) {
        } else if (statement.rfind("DIM pic(", 0) == 0) {
            // Skips the 8 characters of "DIM pic(". Reading with >> passes over blanks, so "( 3 ,
            // 2 )" gives 3, the comma and 2.
            std::stringstream sizes(statement.substr(8));
            char comma = 0;
            sizes >> run.dimWidth >> comma >> run.dimHeight;
            EXPECT_EQ(comma, ',');
        } else if (statement.rfind("FOR ", 0) == 0) {
            const char variable = statement[4];
            EXPECT_EQ(statement.substr(5, 8), " = 1 TO ") << statement;
            variables[variable] = 1;
            // In "FOR y = 1 TO 2" the end value begins at position 13; the blank at 12 is skipped
            // by stod.
            loops.push_back({variable, std::stod(statement.substr(12)), pc + 1});
        } else if (statement.rfind("NEXT ", 0) == 0) {
            EXPECT_FALSE(loops.empty());
            // NEXT must name the innermost open loop, so crossed loops fail.
            EXPECT_EQ(statement[5], loops.back().variable);
            const char variable = loops.back().variable;
            if (++variables[variable] <= loops.back().last)
                pc = loops.back().bodyStart - 1;
            else
                loops.pop_back();
        } else if (statement == "READ z") {
            EXPECT_LT(nextData, data.size()) << "Out of DATA";
            // The expectation above does not stop the run, so the index is tested again before it
            // is used.
            if (nextData < data.size())
                variables['z'] = data[nextData++];
        } else if (statement == "pic(x, y) = z") {
            run.pic[{value('x'), value('y')}] = variables['z'];
        } else if (statement == "PSET (x, y), pic(x, y)") {
            // Plotting a cell the loader never filled throws here and does not pass as a zero.
            run.plotted[{value('x'), value('y')}] = run.pic.at({value('x'), value('y')});
        } else {
            ADD_FAILURE() << "unexpected statement: " << statement;
        }
    }
    EXPECT_TRUE(loops.empty());
    // Catches loops that are too short, which would otherwise leave colours behind unnoticed.
    EXPECT_EQ(nextData, data.size()) << "values left unread";
    return run;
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
    // The first line has 37 characters and 2 for its line end, so this is the second line: 16
    // characters and a CR LF.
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
        std::size_t rowLineLength; // 0: not checked
        const char* firstRowLine;  // nullptr: not checked
    };
    // Neighbours differ by 7 across and 13 down, so exchanged axes show up: cell (2, 1) gets 27
    // and cell (1, 2) gets 33.
    Sprite mixed = filledSprite(55, 22, 0);
    for (int y = 1; y <= 22; ++y)
        for (int x = 1; x <= 55; ++x)
            mixed.setCell(static_cast<float>(x), static_cast<float>(y), static_cast<float>((x * 7 + y * 13) % 256));
    Sprite screen12 = filledSprite(4, 3, 0);
    screen12.setCell(1, 1, 15);
    screen12.setCell(4, 3, 9);
    screen12.setCell(2, 2, 1);

    // A row line is "DATA ", the values with " , " between them and a final blank. For 55 values
    // of three digits that is 5 + 165 + 54 * 3 + 1 = 333 characters, and for 55 zeros 5 + 55 + 162
    // + 1 = 223.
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

        // Stops the test on a wrong count, because the rows are indexed below. Besides one line
        // per row there are 17 fixed ones.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(height + 17));
        EXPECT_EQ(lines[0], c.mode == ScreenMode::Screen13 ? "SCREEN 13 '320/200/256 graphics mode."
                                                           : "SCREEN 12 '640/480/16 graphics mode.");
        if (c.firstRowLine) {
            EXPECT_EQ(lines[1], c.firstRowLine);
        }
        for (int y = 1; y <= height; ++y) {
            const std::string& row = lines[static_cast<std::size_t>(y)];
            EXPECT_EQ(std::count(row.begin(), row.end(), ','), width - 1) << row;
            if (c.rowLineLength) {
                EXPECT_EQ(row.size(), c.rowLineLength) << row;
            }
        }

        const BasicRun run = runBasic(lines);
        EXPECT_EQ(run.dimWidth, width);
        EXPECT_EQ(run.dimHeight, height);
        // Together with the cell comparison below, this shows that no index outside the sprite was
        // filled.
        EXPECT_EQ(run.pic.size(), static_cast<std::size_t>(width * height));
        EXPECT_EQ(run.plotted, run.pic);
        for (int y = 1; y <= height; ++y)
            for (int x = 1; x <= width; ++x)
                EXPECT_EQ(run.pic.at({x, y}), c.sprite.cell(static_cast<float>(x), static_cast<float>(y)))
                    << "at (" << x << ", " << y << ")";
    }
}

} // namespace
} // namespace sprite
