#include "export/export_writer.h"

#include "console/number_form.h"
#include "console/rounding.h"
#include "editor/sprite.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace sprite {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The file's bytes, collected item by item: a text or a number (in the printed number
// form), each either keeping the line open or ending it with CR LF.
class Lines {
public:
    void text(std::string_view text, bool lineEnd)
    {
        m_bytes += text;
        if (lineEnd)
            m_bytes += kLineEnd;
    }

    void number(float value, bool lineEnd) { text(formatNumber(value), lineEnd); }

    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// The two endings of an item: the line kept open, or ended.
constexpr bool kOpen = false;
constexpr bool kEnd = true;

void writeData(Lines& sink, const Sprite& sprite)
{
    // The first and last values are written outside the loop, so the "," only ever
    // stands between two values.
    for (float y = 1; y <= sprite.height; ++y) {
        sink.text("DATA", kOpen);
        sink.number(sprite.cell(1, y), kOpen);
        sink.text(",", kOpen);
        for (float i = 1; i <= sprite.width - 2; ++i) {
            sink.number(sprite.cell(1 + i, y), kOpen);
            sink.text(",", kOpen);
        }
        sink.number(sprite.cell(sprite.width, y), kEnd);
    }
}

void writeLoader(Lines& sink, const NamedSprite& named)
{
    sink.text("DIM " + named.name + "(", kOpen);
    sink.number(named.sprite.width, kOpen);
    sink.text(",", kOpen);
    sink.number(named.sprite.height, kOpen);
    sink.text(") 'loading the sprite into an array:", kEnd);

    sink.text("FOR y = 1 TO", kOpen);
    sink.number(named.sprite.height, kEnd);
    sink.text("        FOR x = 1 TO", kOpen);
    sink.number(named.sprite.width, kEnd);
    sink.text("        READ z", kEnd);
    sink.text("        " + named.name + "(x, y) = z", kEnd);
    sink.text("        NEXT x", kEnd);
    sink.text("NEXT y", kEnd);
}

// Where the example draws a sprite: the pixels it adds to x and y, which run from 1.
struct Placement {
    int dx = 0;
    int dy = 0;
};

// The example lays the sprites out in rows, as text runs: each beside the one before
// with a blank pixel column between, a new row below the tallest of the row before with
// a blank pixel row between, as long as they fit the screen. The first always stands at
// (1, 1), as the file of one sprite draws it, whatever its size.
std::vector<Placement> examplePlacements(ScreenMode mode, const SpriteSet& set)
{
    const ModeGeometry screen = geometryOf(mode);
    std::vector<Placement> placements;
    Placement next;
    int rowHeight = 0;
    for (const NamedSprite& named : set) {
        const int width = toInteger(named.sprite.width);
        const int height = toInteger(named.sprite.height);
        // The sprite's pixels run from 1 + dx to width + dx, and column 0 stays blank.
        if (!placements.empty()) {
            if (next.dx + width > screen.widthPx - 1 && next.dx > 0) {
                next = {0, next.dy + rowHeight + 1};
                rowHeight = 0;
            }
            if (next.dx + width > screen.widthPx - 1 || next.dy + height > screen.heightPx - 1)
                break;
        }
        placements.push_back(next);
        next.dx += width + 1;
        rowHeight = std::max(rowHeight, height);
    }
    return placements;
}

// "x", or "x + 18" for a sprite drawn 18 pixels to the right: an offset of 0 is left
// out, so that the first sprite's line is the one of a file of one sprite.
std::string offsetText(std::string_view variable, int offset)
{
    std::string text(variable);
    if (offset != 0)
        text += " + " + std::to_string(offset);
    return text;
}

void writeExample(Lines& sink, const NamedSprite& named, Placement placement)
{
    sink.text("FOR y = 1 TO", kOpen);
    sink.number(named.sprite.height, kOpen);
    sink.text("'an example of the sprite being drawn:", kEnd);
    sink.text("        FOR x = 1 TO", kOpen);
    sink.number(named.sprite.width, kEnd);
    sink.text("        PSET (" + offsetText("x", placement.dx) + ", " + offsetText("y", placement.dy) + "), " +
                  named.name + "(x, y)",
              kEnd);
    sink.text("        NEXT x", kEnd);
    sink.text("NEXT y", kEnd);
}

} // namespace

ExportWriter::ExportWriter(ScreenMode mode, const Sprite& sprite)
    : m_mode(mode)
    , m_ownSet{{kFirstSpriteName, sprite}}
    , m_set(m_ownSet)
{
}

std::string ExportWriter::text() const
{
    Lines sink;
    if (m_mode == ScreenMode::Screen13)
        sink.text("SCREEN 13 '320/200/256 graphics mode.", kEnd);
    if (m_mode == ScreenMode::Screen12)
        sink.text("SCREEN 12 '640/480/16 graphics mode.", kEnd);

    for (std::size_t i = 0; i < m_set.size(); ++i) {
        writeData(sink, m_set[i].sprite);
        // The comments tell the reader of the first sprite's DATA how a program takes
        // several; they stand once.
        if (i == 0) {
            sink.text("'For multiple sprites in one program, change 'pic', as", kEnd);
            sink.text("'seen below, to a defining name, for example 'sword'.", kEnd);
            sink.text("'The loading section should be set beneath its", kEnd);
            sink.text("'corresponding DATA.", kEnd);
        }
        writeLoader(sink, m_set[i]);
    }

    const std::vector<Placement> placements = examplePlacements(m_mode, m_set);
    for (std::size_t i = 0; i < placements.size(); ++i)
        writeExample(sink, m_set[i], placements[i]);
    return sink.take();
}

} // namespace sprite
