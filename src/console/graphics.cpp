/*
 * Draws points, lines, boxes and circles by breaking them into single pixels or rows that the text
 * screen writes. Each operation first asks the screen to confirm its mode, then turns the colour
 * into a palette index and the coordinates into 16-bit integers. The outlined box is made of four
 * lines, so it leaves those conversions to them.
 */
#include "console/graphics.h"

#include "console/rounding.h"
#include "console/run_time_error.h"
#include "console/text_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace sprite {

namespace {

// A single-precision coordinate as the 16-bit integer the drawing uses: rounded, then
// wrapped like a 16-bit store.
int toCoordinate(float value, SourcePlace where)
{
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9f)
        throw RunTimeError(errors::IllegalFunctionCall, where);
    // Keeps the low 16 bits as a signed number: 40000 becomes -25536 and 65536 becomes 0.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(toInteger(value) & 0xFFFF));
}

} // namespace

Graphics::Graphics(TextScreen& screen)
    : m_screen(screen)
{
}

int Graphics::inkOf(int colour) const
{
    // The left-out mark is replaced before resolving, so that it is not resolved as a colour
    // itself.
    return m_screen.resolveColour(colour == kColourLeftOut ? m_screen.textColour() : colour);
}

void Graphics::setPixel(float x, float y, int colour, SourcePlace where)
{
    m_screen.requireMode(where);
    m_screen.plot(toCoordinate(x, where), toCoordinate(y, where),
                  static_cast<std::uint8_t>(m_screen.resolveColour(colour)));
}

void Graphics::drawLine(float x1, float y1, float x2, float y2, int colour, SourcePlace where)
{
    m_screen.requireMode(where);
    const auto index = static_cast<std::uint8_t>(inkOf(colour));
    int ax = toCoordinate(x1, where), ay = toCoordinate(y1, where);
    const int bx = toCoordinate(x2, where), by = toCoordinate(y2, where);
    // The usual incremental line: one pixel per step along the longer axis.
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    const int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
    // dy is kept negative so that one running error serves both axes. From (0,0) to (3,1) it
    // starts at 3 - 1 = 2, and the pixels are (0,0), (1,0), (2,1) and (3,1).
    int error = dx + dy;
    for (;;) {
        m_screen.plot(ax, ay, index);
        // Tested after plotting, so a line whose ends coincide still gives one pixel.
        if (ax == bx && ay == by)
            break;
        // Taken once for both tests, since the first changes the error; when both hold, the step
        // is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            ax += stepX;
        }
        if (twice <= dx) {
            error += dx;
            ay += stepY;
        }
    }
}

void Graphics::drawBox(float x1, float y1, float x2, float y2, int colour, SourcePlace where)
{
    m_screen.requireMode(where);
    // Stays an unresolved colour, because drawLine resolves it.
    const int c = colour == kColourLeftOut ? m_screen.textColour() : colour;
    drawLine(x1, y1, x2, y1, c, where);
    drawLine(x1, y2, x2, y2, c, where);
    drawLine(x1, y1, x1, y2, c, where);
    drawLine(x2, y1, x2, y2, c, where);
}

void Graphics::fillBox(float x1, float y1, float x2, float y2, int colour, SourcePlace where)
{
    m_screen.requireMode(where);
    const auto index = static_cast<std::uint8_t>(inkOf(colour));
    const int ax = toCoordinate(x1, where), ay = toCoordinate(y1, where);
    const int bx = toCoordinate(x2, where), by = toCoordinate(y2, where);
    const int top = std::min(ay, by), bottom = std::max(ay, by);
    // Rows are clipped here, so a box far taller than the screen costs no extra steps and one
    // wholly above or below it draws nothing.
    for (int y = std::max(top, 0); y <= std::min(bottom, m_screen.frame().heightPx - 1); ++y)
        m_screen.fillRow(y, std::min(ax, bx), std::max(ax, bx), index);
}

void Graphics::drawCircle(float x, float y, float radius, int colour, SourcePlace where)
{
    m_screen.requireMode(where);
    // Tests the radius before it wraps. One that wraps to a negative number, such as 40000, passes
    // and draws nothing, as the loop below ends at once.
    if (radius < 0 || colour < kColourLeftOut)
        throw RunTimeError(errors::IllegalFunctionCall, where);
    const auto index = static_cast<std::uint8_t>(inkOf(colour));
    const int cx = toCoordinate(x, where), cy = toCoordinate(y, where), r = toCoordinate(radius, where);
    // A radius that rounds to zero would plot the centre eight times.
    if (r == 0) {
        m_screen.plot(cx, cy, index);
        return;
    }
    // Midpoint circle: the eight symmetric points of each step on the first octant.
    int px = r, py = 0, decision = 1 - r;
    while (px >= py) {
        const std::pair<int, int> points[] = {{px, py},   {py, px},   {-py, px}, {-px, py},
                                              {-px, -py}, {-py, -px}, {py, -px}, {px, -py}};
        for (const auto& [ox, oy] : points)
            m_screen.plot(cx + ox, cy + oy, index);
        ++py;
        // A negative decision keeps px, otherwise it moves inwards by one. Radius 3 gives (3,0),
        // (3,1) and (2,2), then stops as py passes px.
        if (decision < 0) {
            decision += 2 * py + 1;
        } else {
            --px;
            decision += 2 * (py - px) + 1;
        }
    }
}

} // namespace sprite
