/*
 * Reads text back from the pixels of a frame by matching each cell against the font tables, and
 * runs programs on a scripted device until they end or run out of keys. The Console overloads pass
 * their current frame and cell height to the Frame overloads, where rowText gathers what
 * cellCharacter finds. programScreen joins both halves: it runs a body, then reads the rows left
 * on the screen.
 */
#include "support/screen_text.h"

#include "console/font_tables.h"
#include "console/scripted_device.h"
#include "flow/run_sequence.h"

#include <cstdint>

namespace sprite::test {

namespace {

// The glyph whose pixel rows match, preferring the printable characters, since several
// codes share a picture (0, 32 and 255 are all blank).
char glyphCharacter(const std::uint8_t* rows, int height)
{
    // Any height other than 8 selects the 8x16 table. Each glyph takes height bytes, one per pixel
    // row, so code 65 starts at byte 520 in the 8x8 table.
    const std::uint8_t* font = height == 8 ? kGlyphs8x8.data() : kGlyphs8x16.data();
    auto matches = [&](int code) {
        for (int y = 0; y < height; ++y)
            if (font[code * height + y] != rows[y])
                return false;
        return true;
    };
    for (int code = 32; code < 127; ++code)
        if (matches(code))
            return static_cast<char>(code);
    for (int code = 0; code < 256; ++code)
        if ((code < 32 || code >= 127) && matches(code))
            return static_cast<char>(code);
    return '?';
}

} // namespace

char cellCharacter(const Frame& frame, int height, int row, int column)
{
    // Rows and columns count from 1: with height 8, row 3 and column 2 start at pixel (8, 16).
    const int left = 8 * (column - 1);
    const int top = height * (row - 1);
    std::uint8_t ink = 0;
    std::uint8_t rows[16] = {};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t pixel = frame.at(left + x, top + y);
            if (pixel == 0)
                continue;
            if (ink == 0)
                ink = pixel;
            // The first pixel that is not 0 sets the ink; a second colour cannot be part of a
            // glyph.
            if (pixel != ink)
                return '?';
            // The leftmost pixel is the highest bit, as in the font tables: x = 3 sets 0x10.
            rows[y] = static_cast<std::uint8_t>(rows[y] | (0x80 >> x));
        }
    }
    if (ink == 0)
        return ' ';
    return glyphCharacter(rows, height);
}

std::string rowText(const Frame& frame, int cellHeightPx, int row)
{
    std::string text;
    for (int column = 1; column <= frame.widthPx / 8; ++column)
        text.push_back(cellCharacter(frame, cellHeightPx, row, column));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

char cellCharacter(const Console& console, int row, int column)
{
    return cellCharacter(console.frame(), console.geometry().cellHeightPx, row, column);
}

std::string rowText(const Console& console, int row)
{
    return rowText(console.frame(), console.geometry().cellHeightPx, row);
}

std::optional<int> runUntilItWaits(const std::function<int()>& program)
{
    try {
        // ScriptEnded is the one exception turned into an empty result; others pass through to the
        // caller.
        return program();
    } catch (const ScriptEnded&) {
        return std::nullopt;
    }
}

std::optional<int> runUntilItWaits(Console& console)
{
    return runUntilItWaits([&] { return runSpriteEditor(console); });
}

std::string programScreen(const std::function<void(Console&)>& body)
{
    ScriptedDevice device;
    Console console(device);
    device.type(keys::character('k'));
    runProgram(console, [&] {
        console.setMode(ScreenMode::Screen13);
        body(console);
    });
    std::string screen;
    for (int row = 1; row <= 25; ++row) {
        std::string text = rowText(console, row);
        // rowText dropped the trailing blanks; padding restores them, so row r starts at offset 40
        // * (r - 1).
        text.resize(40, ' ');
        screen += text;
    }
    return screen;
}

} // namespace sprite::test
