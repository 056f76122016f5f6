#include "console/console.h"

#include "console/font_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace sprite {

namespace {

// While the key queue is empty a poll sleeps this long for host events. Any event ends
// the sleep at once, so this bounds only how often an idle loop wakes up, not how soon a
// key is seen. Each wake-up pumps the host's event queue, which costs far more than an
// idle pass; at 20 wake-ups a second an idle program stays well under 1% of one core.
constexpr int kIdleWaitMs = 50;

// A single-precision coordinate as the 16-bit integer the drawing uses: rounded to the
// nearest integer, a half going to the even neighbour, then wrapped like a 16-bit store.
int toCoordinate(float value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9f)
        throw RunTimeError(errors::IllegalFunctionCall);
    const long long whole = std::llrint(value);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(whole & 0xFFFF));
}

Palette paletteFor(ScreenMode mode)
{
    Palette palette{};
    const int entries = mode == ScreenMode::Screen13 ? 256 : 16;
    for (int i = 0; i < entries; ++i) {
        palette[static_cast<std::size_t>(i)] = Rgb{widenDacValue(kVgaPalette6Bit[static_cast<std::size_t>(3 * i)]),
                                                   widenDacValue(kVgaPalette6Bit[static_cast<std::size_t>(3 * i + 1)]),
                                                   widenDacValue(kVgaPalette6Bit[static_cast<std::size_t>(3 * i + 2)])};
    }
    return palette;
}

} // namespace

Console::Console(Device& device)
    : m_device(device)
{
}

Console::~Console() = default;

// ---------------------------------------------------------------------------------------
// Display and text

void Console::setMode(ScreenMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    m_geometry = geometryOf(mode);
    m_frame.widthPx = m_geometry.widthPx;
    m_frame.heightPx = m_geometry.heightPx;
    m_frame.pixels.assign(static_cast<std::size_t>(m_geometry.widthPx * m_geometry.heightPx), 0);
    m_palette = paletteFor(mode);
    m_textColour = 15;
    m_textRow = 1;
    m_textColumn = 1;
    m_frameChanged = true;
}

void Console::requireMode() const
{
    if (!m_mode)
        throw RunTimeError(errors::IllegalFunctionCall);
}

void Console::setTextColour(int colour)
{
    requireMode();
    if (colour < 0 || colour > m_geometry.highestColour)
        throw RunTimeError(errors::IllegalFunctionCall);
    m_textColour = colour;
}

void Console::setTextPosition(int row, int column)
{
    requireMode();
    if (row < 1 || row > m_geometry.rows || column < 1 || column > m_geometry.columns)
        throw RunTimeError(errors::IllegalFunctionCall);
    m_textRow = row;
    m_textColumn = column;
}

void Console::placeTextPosition(int row, int column)
{
    m_textRow = std::clamp(row, 1, m_geometry.rows);
    m_textColumn = std::clamp(column, 1, m_geometry.columns + 1);
}

void Console::clearScreen()
{
    requireMode();
    if (std::any_of(m_frame.pixels.begin(), m_frame.pixels.end(), [](std::uint8_t p) { return p != 0; })) {
        std::fill(m_frame.pixels.begin(), m_frame.pixels.end(), 0);
        m_frameChanged = true;
    }
    m_textRow = 1;
    m_textColumn = 1;
}

void Console::printText(std::string_view text, bool lineEnd)
{
    requireMode();
    const int freeCells = m_geometry.columns - (m_textColumn - 1);
    if (static_cast<int>(text.size()) > freeCells && m_textColumn != 1)
        this->lineEnd();
    printWithoutFitTest(text, lineEnd);
}

void Console::printWithoutFitTest(std::string_view text, bool lineEnd)
{
    requireMode();
    for (char c : text) {
        if (m_textColumn == m_geometry.columns + 1)
            this->lineEnd();
        drawGlyph(static_cast<unsigned char>(c));
        ++m_textColumn;
    }
    if (lineEnd)
        this->lineEnd();
}

void Console::drawGlyph(unsigned char code)
{
    const int cellHeight = m_geometry.cellHeightPx;
    const std::uint8_t* glyph = cellHeight == 8 ? &kGlyphs8x8[static_cast<std::size_t>(code) * 8]
                                                : &kGlyphs8x16[static_cast<std::size_t>(code) * 16];
    const int left = 8 * (m_textColumn - 1);
    const int top = cellHeight * (m_textRow - 1);
    const auto ink = static_cast<std::uint8_t>(m_textColour);
    for (int dy = 0; dy < cellHeight; ++dy) {
        std::uint8_t* row = &m_frame.pixels[static_cast<std::size_t>((top + dy) * m_frame.widthPx + left)];
        const std::uint8_t bits = glyph[dy];
        for (int dx = 0; dx < 8; ++dx) {
            const std::uint8_t value = (bits & (0x80 >> dx)) ? ink : 0;
            if (row[dx] != value) {
                row[dx] = value;
                m_frameChanged = true;
            }
        }
    }
}

void Console::lineEnd()
{
    requireMode();
    const int bottomOfScrollRegion = m_geometry.rows - 1;
    if (m_textRow >= bottomOfScrollRegion) {
        scrollRegionUp();
        m_textRow = bottomOfScrollRegion;
    } else {
        ++m_textRow;
    }
    m_textColumn = 1;
}

// Moves the scroll region (every text row but the last) up by one cell height and
// clears its bottom cell row; graphics inside the region move with the text.
void Console::scrollRegionUp()
{
    const std::size_t width = static_cast<std::size_t>(m_frame.widthPx);
    const std::size_t cellRows = static_cast<std::size_t>(m_geometry.cellHeightPx);
    const std::size_t regionRows = static_cast<std::size_t>((m_geometry.rows - 1) * m_geometry.cellHeightPx);
    auto begin = m_frame.pixels.begin();
    std::copy(begin + static_cast<std::ptrdiff_t>(cellRows * width), begin + static_cast<std::ptrdiff_t>(regionRows * width), begin);
    std::fill(begin + static_cast<std::ptrdiff_t>((regionRows - cellRows) * width), begin + static_cast<std::ptrdiff_t>(regionRows * width), 0);
    m_frameChanged = true;
}

void Console::xorCell(int row, int column, int firstPixelRow, int lastPixelRow, int colour)
{
    requireMode();
    if (row < 1 || row > m_geometry.rows || column < 1 || column > m_geometry.columns)
        return;
    const auto ink = static_cast<std::uint8_t>(resolveColour(colour));
    const int left = 8 * (column - 1);
    const int top = m_geometry.cellHeightPx * (row - 1);
    firstPixelRow = std::max(firstPixelRow, 0);
    lastPixelRow = std::min(lastPixelRow, m_geometry.cellHeightPx - 1);
    for (int dy = firstPixelRow; dy <= lastPixelRow; ++dy) {
        std::uint8_t* pixels = &m_frame.pixels[static_cast<std::size_t>((top + dy) * m_frame.widthPx + left)];
        for (int dx = 0; dx < 8; ++dx)
            pixels[dx] ^= ink;
    }
    if (ink != 0)
        m_frameChanged = true;
}

// ---------------------------------------------------------------------------------------
// Drawing

// Only the low 8 bits of the 16-bit colour count; the 16-colour mode clamps what is
// above its highest index instead of wrapping it, so pictures drawn with indices above
// 15 show in white there.
int Console::resolveColour(int colour) const
{
    const int index = static_cast<std::int16_t>(colour) & 0xFF;
    return std::min(index, m_geometry.highestColour);
}

void Console::plot(int x, int y, std::uint8_t index)
{
    if (x < 0 || y < 0 || x >= m_frame.widthPx || y >= m_frame.heightPx)
        return;
    std::uint8_t& pixel = m_frame.pixels[static_cast<std::size_t>(y * m_frame.widthPx + x)];
    if (pixel != index) {
        pixel = index;
        m_frameChanged = true;
    }
}

void Console::setPixel(float x, float y, int colour)
{
    requireMode();
    plot(toCoordinate(x), toCoordinate(y), static_cast<std::uint8_t>(resolveColour(colour)));
}

void Console::drawLine(float x1, float y1, float x2, float y2, int colour)
{
    requireMode();
    const auto index = static_cast<std::uint8_t>(resolveColour(colour == kColourLeftOut ? m_textColour : colour));
    int ax = toCoordinate(x1), ay = toCoordinate(y1);
    const int bx = toCoordinate(x2), by = toCoordinate(y2);
    // The usual incremental line: one pixel per step along the longer axis.
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    const int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(ax, ay, index);
        if (ax == bx && ay == by)
            break;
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

void Console::drawBox(float x1, float y1, float x2, float y2, int colour)
{
    requireMode();
    const int c = colour == kColourLeftOut ? m_textColour : colour;
    drawLine(x1, y1, x2, y1, c);
    drawLine(x1, y2, x2, y2, c);
    drawLine(x1, y1, x1, y2, c);
    drawLine(x2, y1, x2, y2, c);
}

void Console::fillBox(float x1, float y1, float x2, float y2, int colour)
{
    requireMode();
    const auto index = static_cast<std::uint8_t>(resolveColour(colour == kColourLeftOut ? m_textColour : colour));
    const int ax = toCoordinate(x1), ay = toCoordinate(y1), bx = toCoordinate(x2), by = toCoordinate(y2);
    const int left = std::max(std::min(ax, bx), 0), right = std::min(std::max(ax, bx), m_frame.widthPx - 1);
    const int top = std::max(std::min(ay, by), 0), bottom = std::min(std::max(ay, by), m_frame.heightPx - 1);
    if (left > right || top > bottom)
        return;
    for (int y = top; y <= bottom; ++y) {
        const auto row = m_frame.pixels.begin() + static_cast<std::ptrdiff_t>(y * m_frame.widthPx);
        const auto first = row + left, last = row + right + 1;
        if (std::find_if(first, last, [index](std::uint8_t p) { return p != index; }) != last) {
            std::fill(first, last, index);
            m_frameChanged = true;
        }
    }
}

void Console::drawCircle(float x, float y, float radius, int colour)
{
    requireMode();
    if (radius < 0 || colour < kColourLeftOut)
        throw RunTimeError(errors::IllegalFunctionCall);
    const auto index = static_cast<std::uint8_t>(resolveColour(colour == kColourLeftOut ? m_textColour : colour));
    const int cx = toCoordinate(x), cy = toCoordinate(y), r = toCoordinate(radius);
    if (r == 0) {
        plot(cx, cy, index);
        return;
    }
    // Midpoint circle: the eight symmetric points of each step on the first octant.
    int px = r, py = 0, decision = 1 - r;
    while (px >= py) {
        const std::pair<int, int> points[] = {{px, py}, {py, px}, {-py, px}, {-px, py},
                                              {-px, -py}, {-py, -px}, {py, -px}, {px, -py}};
        for (const auto& [ox, oy] : points)
            plot(cx + ox, cy + oy, index);
        ++py;
        if (decision < 0) {
            decision += 2 * py + 1;
        } else {
            --px;
            decision += 2 * (py - px) + 1;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Keyboard and presentation

void Console::takeHostEvents()
{
    HostEvents events = m_device.takeEvents();
    for (KeyString& key : events.keys)
        m_keys.push_back(std::move(key));
    if (!events.closeRequested)
        return;
    switch (m_closeAction) {
    case CloseAction::EndProgram: endProgram();
    case CloseAction::PressEsc: m_keys.push_back(keys::character(keys::Esc)); break;
    case CloseAction::Ignore: break;
    }
}

void Console::presentNow()
{
    if (!m_frameChanged || !m_mode)
        return;
    m_device.present(m_frame, m_palette);
    m_frameChanged = false;
    m_lastPresentMs = m_device.nowMs();
}

KeyString Console::pollKey()
{
    takeHostEvents();
    if (m_keys.empty()) {
        // Everything drawn so far must be visible while the program waits, but frames
        // go out at most once per display refresh: a frame that comes too soon waits
        // for the rest of the refresh interval, unless a key arrives first.
        if (m_frameChanged) {
            const int hz = m_device.refreshHz();
            if (hz > 0) {
                const std::uint64_t intervalMs = static_cast<std::uint64_t>(1000 / hz);
                const std::uint64_t sinceMs = m_device.nowMs() - m_lastPresentMs;
                if (sinceMs < intervalMs) {
                    m_device.waitForEvents(static_cast<int>(intervalMs - sinceMs));
                    takeHostEvents();
                }
            }
            if (m_keys.empty())
                presentNow();
        }
        if (m_keys.empty()) {
            m_device.waitForEvents(kIdleWaitMs);
            takeHostEvents();
        }
    }
    if (m_keys.empty())
        return {};
    KeyString key = std::move(m_keys.front());
    m_keys.pop_front();
    return key;
}

void Console::discardKeys()
{
    const CloseAction action = std::exchange(m_closeAction, CloseAction::Ignore);
    takeHostEvents();
    m_closeAction = action;
    m_keys.clear();
}

} // namespace sprite
