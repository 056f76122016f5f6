#include "export/export_writer.h"

#include "console/number_form.h"
#include "editor/sprite.h"

#include <string_view>
#include <utility>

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

} // namespace

std::string ExportWriter::text() const
{
    Lines sink;
    constexpr bool open = false;
    constexpr bool end = true;
    const float width = m_sprite.width;
    const float height = m_sprite.height;

    if (m_mode == ScreenMode::Screen13)
        sink.text("SCREEN 13 '320/200/256 graphics mode.", end);
    if (m_mode == ScreenMode::Screen12)
        sink.text("SCREEN 12 '640/480/16 graphics mode.", end);

    // The first and last values are written outside the loop, so the "," only ever
    // stands between two values.
    for (float y = 1; y <= height; ++y) {
        sink.text("DATA", open);
        sink.number(m_sprite.cell(1, y), open);
        sink.text(",", open);
        for (float i = 1; i <= width - 2; ++i) {
            sink.number(m_sprite.cell(1 + i, y), open);
            sink.text(",", open);
        }
        sink.number(m_sprite.cell(width, y), end);
    }

    sink.text("'For multiple sprites in one program, change 'pic', as", end);
    sink.text("'seen below, to a defining name, for example 'sword'.", end);
    sink.text("'The loading section should be set beneath its", end);
    sink.text("'corresponding DATA.", end);

    sink.text("DIM pic(", open);
    sink.number(width, open);
    sink.text(",", open);
    sink.number(height, open);
    sink.text(") 'loading the sprite into an array:", end);

    sink.text("FOR y = 1 TO", open);
    sink.number(height, end);
    sink.text("        FOR x = 1 TO", open);
    sink.number(width, end);
    sink.text("        READ z", end);
    sink.text("        pic(x, y) = z", end);
    sink.text("        NEXT x", end);
    sink.text("NEXT y", end);

    sink.text("FOR y = 1 TO", open);
    sink.number(height, open);
    sink.text("'an example of the sprite being drawn:", end);
    sink.text("        FOR x = 1 TO", open);
    sink.number(width, end);
    sink.text("        PSET (x, y), pic(x, y)", end);
    sink.text("        NEXT x", end);
    sink.text("NEXT y", end);
    return sink.take();
}

} // namespace sprite
