#include "e2e/screen_check.h"
#include "e2e/x_session.h"
#include "editor/shapes.h"
#include "export/export_writer.h"
#include "support/file_bytes.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The shape tools, copy and paste, the colour swap and the mouse's gestures in the real
// window: the keys by xdotool's names, the mouse with Shift and Ctrl held through the X
// test extension. The cells of the shapes come from the shape functions, which their own
// tests check; the rest of the model is plain cell arithmetic. The file saved at the end
// must hold exactly the cells of that model.

namespace sprite::test {
namespace {

struct WindowCase {
    const char* name;
    const char* menuKey;
    ScreenMode mode;
    int frameW, frameH, cellH;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// The model's cells, (x, y) from (1, 1) at the top left as the editor counts them.
int& at(CellRows& rows, Cell c) { return rows[static_cast<std::size_t>(c.y - 1)][static_cast<std::size_t>(c.x - 1)]; }

int at(const CellRows& rows, Cell c)
{
    return rows[static_cast<std::size_t>(c.y - 1)][static_cast<std::size_t>(c.x - 1)];
}

bool onSprite(const CellRows& rows, Cell c)
{
    return c.x >= 1 && c.y >= 1 && c.y <= static_cast<int>(rows.size()) && c.x <= static_cast<int>(rows[0].size());
}

// The cells in the colour, as far as they lie on the sprite.
void draw(CellRows& rows, const std::vector<Cell>& cells, int colour)
{
    for (const Cell& c : cells)
        if (onSprite(rows, c))
            at(rows, c) = colour;
}

// The box with the corners a and b, given top-left first.
CellRows boxOf(const CellRows& rows, Cell a, Cell b)
{
    CellRows box;
    for (int y = a.y; y <= b.y; ++y) {
        box.emplace_back();
        for (int x = a.x; x <= b.x; ++x)
            box.back().push_back(at(rows, {x, y}));
    }
    return box;
}

void pasteAt(CellRows& rows, const CellRows& clip, Cell topLeft)
{
    for (std::size_t y = 0; y < clip.size(); ++y)
        for (std::size_t x = 0; x < clip[y].size(); ++x) {
            const Cell c{topLeft.x + static_cast<int>(x), topLeft.y + static_cast<int>(y)};
            if (onSprite(rows, c))
                at(rows, c) = clip[y][x];
        }
}

void swapColour(CellRows& rows, int from, int to)
{
    for (std::vector<int>& row : rows)
        for (int& colour : row)
            if (colour == from)
                colour = to;
}

// The cells of c's colour that touch it side by side, and theirs, in the colour.
void fill(CellRows& rows, Cell c, int colour)
{
    const int from = at(rows, c);
    if (from == colour)
        return;
    std::vector<Cell> todo{c};
    while (!todo.empty()) {
        const Cell next = todo.back();
        todo.pop_back();
        if (!onSprite(rows, next) || at(rows, next) != from)
            continue;
        at(rows, next) = colour;
        todo.insert(todo.end(),
                    {{next.x + 1, next.y}, {next.x - 1, next.y}, {next.x, next.y + 1}, {next.x, next.y - 1}});
    }
}

class ToolsE2e : public ::testing::TestWithParam<WindowCase> {
protected:
    std::string frameName(const std::string& name) const
    {
        return std::string("tools_e2e_") + GetParam().name + "_" + name;
    }

    // The middle pixel of a grid cell.
    void pointAtCell(Cell c) { m_session->pointAt(18 + 5 * c.x, 18 + 5 * c.y, GetParam().frameW, GetParam().frameH); }

    void press(std::string_view keyName, int times)
    {
        for (int i = 0; i < times; ++i)
            m_session->key({keyName});
    }
    // The arrow keys from the cursor's cell to the cell.
    void moveTo(Cell c)
    {
        press(c.x > m_cursor.x ? "Right" : "Left", std::abs(c.x - m_cursor.x));
        press(c.y > m_cursor.y ? "Down" : "Up", std::abs(c.y - m_cursor.y));
        m_cursor = c;
    }
    void colourTo(int c)
    {
        m_session->type(std::string(static_cast<std::size_t>(std::abs(c - m_colour)), c > m_colour ? ']' : '['));
        m_colour = c;
    }

    // The status line shows the colour and the cursor's cell that the test expects.
    ::testing::AssertionResult statusShown(const std::string& name)
    {
        const std::string status = "Color: " + std::to_string(m_colour) + " - Pos: " + std::to_string(m_cursor.x) +
                                   " , " + std::to_string(m_cursor.y) + " ";
        const int cellH = GetParam().cellH;
        return m_session->waitForFrame(
            GetParam().frameW, GetParam().frameH,
            [&](const RgbImage& frame) { return textMismatch(frame, 1, 1, status, 15, 0, cellH); }, frameName(name));
    }
    // Every cell of the grid, inside its grid lines, and of the preview shows the model's colour.
    ::testing::AssertionResult gridShows(const CellRows& cells, const std::string& name,
                                         const std::function<std::string(const RgbImage&)>& alsoCheck = {})
    {
        return m_session->waitForFrame(
            GetParam().frameW, GetParam().frameH,
            [&](const RgbImage& frame) -> std::string {
                for (std::size_t y = 0; y < cells.size(); ++y)
                    for (std::size_t x = 0; x < cells[y].size(); ++x) {
                        const int px = 23 + 5 * static_cast<int>(x), py = 23 + 5 * static_cast<int>(y);
                        const Rgb wanted = vgaColour(cells[y][x]);
                        if (!(frame.at(px, py) == wanted) ||
                            !(frame.at(236 + static_cast<int>(x), 169 + static_cast<int>(y)) == wanted))
                            return "cell " + std::to_string(x + 1) + ", " + std::to_string(y + 1) + " is not colour " +
                                   std::to_string(cells[y][x]);
                    }
                return alsoCheck ? alsoCheck(frame) : std::string{};
            },
            frameName(name));
    }

    std::unique_ptr<XSession> m_session;
    Cell m_cursor{1, 1};
    int m_colour = 0;
};

TEST_P(ToolsE2e, ShapesCopiesAndMouseGesturesUndoneRedoneAndSaved)
{
    const WindowCase& c = GetParam();
    m_session = std::make_unique<XSession>();
    ASSERT_TRUE(m_session->waitForFrame(
        320, 200,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 1, " Select screen mode for sprite:", 15, 0, 8); },
        frameName("menu")));
    m_session->type(c.menuKey);
    ASSERT_TRUE(m_session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) {
            return textMismatch(frame, 1, 1, " Use the arrow keys to change the", 7, 0, c.cellH);
        },
        frameName("title")));
    m_session->type("x");
    ASSERT_TRUE(m_session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) { return textMismatch(frame, 11, 1, " Dimensions:", 15, 0, c.cellH); },
        frameName("chooser")));
    // From 2 x 2 to 12 x 8.
    press("Right", 10);
    press("Down", 6);
    m_session->key({"Return"});
    ASSERT_TRUE(statusShown("editor"));

    CellRows model(8, std::vector<int>(12, 0));
    // The model after each step that changes cells, for undo and redo.
    std::vector<CellRows> steps{model};
    const auto stepDone = [&] { steps.push_back(model); };

    // The mark at (1, 1), a line from it to the cursor.
    colourTo(1);
    m_session->key({"ctrl+b"});
    moveTo({5, 3});
    m_session->key({"ctrl+l"});
    draw(model, lineCells(1, 1, 5, 3), 1);
    stepDone();
    ASSERT_TRUE(gridShows(model, "line"));

    // The mark moved to (8, 1): a rectangle outlined to (12, 4), a filled one to (10, 3).
    moveTo({8, 1});
    m_session->key({"ctrl+b"});
    moveTo({12, 4});
    colourTo(2);
    m_session->key({"ctrl+r"});
    draw(model, rectangleCells(8, 1, 12, 4, ShapeFill::Outline), 2);
    stepDone();
    moveTo({10, 3});
    colourTo(3);
    m_session->key({"ctrl+shift+r"});
    draw(model, rectangleCells(8, 1, 10, 3, ShapeFill::Filled), 3);
    stepDone();
    ASSERT_TRUE(gridShows(model, "rectangles"));

    // Ctrl+B moves the mark onto the cursor's cell, and again there takes it away: an
    // ellipse then draws nothing, where one to the mark would cover most of the sprite.
    m_session->key({"ctrl+b", "ctrl+b"});
    moveTo({1, 4});
    colourTo(4);
    m_session->key({"ctrl+e"});
    // The mark at (1, 4): an ellipse outlined to (7, 8), a filled one to (4, 8).
    m_session->key({"ctrl+b"});
    moveTo({7, 8});
    m_session->key({"ctrl+e"});
    draw(model, ellipseCells(1, 4, 7, 8, ShapeFill::Outline), 4);
    stepDone();
    moveTo({4, 8});
    colourTo(5);
    m_session->key({"ctrl+shift+e"});
    draw(model, ellipseCells(1, 4, 4, 8, ShapeFill::Filled), 5);
    stepDone();
    ASSERT_TRUE(gridShows(model, "ellipses"));

    // The box (1, 1)..(3, 2) copied and pasted at (11, 3): its zeros too, and what passes
    // the right edge cut off.
    moveTo({1, 1});
    m_session->key({"ctrl+b"});
    moveTo({3, 2});
    m_session->key({"ctrl+Insert"});
    moveTo({11, 3});
    m_session->key({"shift+Insert"});
    pasteAt(model, boxOf(model, {1, 1}, {3, 2}), {11, 3});
    stepDone();
    // (9, 1)..(10, 2) cut from the filled rectangle, and that pasted at (9, 6).
    moveTo({9, 1});
    m_session->key({"ctrl+b"});
    moveTo({10, 2});
    m_session->key({"shift+Delete"});
    const CellRows cut = boxOf(model, {9, 1}, {10, 2});
    pasteAt(model, CellRows(2, std::vector<int>(2, 0)), {9, 1});
    stepDone();
    moveTo({9, 6});
    m_session->key({"shift+Insert"});
    pasteAt(model, cut, {9, 6});
    stepDone();
    // The line's colour, in the copy as well, swapped for 6.
    moveTo({1, 1});
    colourTo(6);
    m_session->key({"alt+c"});
    swapColour(model, 1, 6);
    stepDone();
    ASSERT_TRUE(gridShows(model, "copies"));
    ASSERT_TRUE(statusShown("copies"));

    // Shift+clicks: with nothing painted yet, the first line starts at the cursor's cell,
    // the second where the first ended; the cursor follows.
    colourTo(7);
    {
        const HeldInput shift(*m_session, HeldInput::Kind::Key, "shift");
        pointAtCell({6, 8});
        m_session->mouse({"click", "1"});
        pointAtCell({12, 7});
        m_session->mouse({"click", "1"});
    }
    draw(model, lineCells(1, 1, 6, 8), 7);
    stepDone();
    draw(model, lineCells(6, 8, 12, 7), 7);
    stepDone();
    m_cursor = {12, 7};
    ASSERT_TRUE(gridShows(model, "shift_clicks"));
    ASSERT_TRUE(statusShown("shift_clicks"));

    // Ctrl+drag from (6, 2): while the button is down at (7, 4) the rectangle is only
    // outlined in light grey on the grid lines; it is drawn where the button comes up.
    colourTo(8);
    {
        const HeldInput ctrl(*m_session, HeldInput::Kind::Key, "ctrl");
        pointAtCell({6, 2});
        const HeldInput left(*m_session, HeldInput::Kind::Button, "1");
        pointAtCell({7, 4});
        ASSERT_TRUE(gridShows(model, "ctrl_drag_under_way", [](const RgbImage& frame) -> std::string {
            // The left and right edges of (6, 2)..(7, 4), at the middle of row 3.
            for (const int x : {21 + 5 * 5, 21 + 5 * 7})
                if (!(frame.at(x, 33) == vgaColour(7)))
                    return "the rectangle under way has no edge at x " + std::to_string(x);
            return {};
        }));
        pointAtCell({9, 5});
    }
    draw(model, rectangleCells(6, 2, 9, 5, ShapeFill::Outline), 8);
    stepDone();
    // Ctrl+Shift+drag: a filled rectangle from (2, 6) to (3, 7).
    colourTo(10);
    {
        const HeldInput ctrl(*m_session, HeldInput::Kind::Key, "ctrl");
        const HeldInput shift(*m_session, HeldInput::Kind::Key, "shift");
        pointAtCell({2, 6});
        const HeldInput left(*m_session, HeldInput::Kind::Button, "1");
        pointAtCell({3, 7});
    }
    draw(model, rectangleCells(2, 6, 3, 7, ShapeFill::Filled), 10);
    stepDone();
    ASSERT_TRUE(gridShows(model, "ctrl_drags", [](const RgbImage& frame) -> std::string {
        // The outline is gone: the left edge of the rectangle under way is a grid line again.
        return frame.at(21 + 5 * 5, 33) == vgaColour(8) ? std::string{} : "the outline of the drag is still shown";
    }));
    // Neither drag moved the cursor.
    ASSERT_TRUE(statusShown("ctrl_drags"));

    // A right drag from (7, 2) to (12, 6) sets the mark and the cursor, leaving the
    // colour; Ctrl+E draws the ellipse of that box.
    pointAtCell({7, 2});
    {
        const HeldInput right(*m_session, HeldInput::Kind::Button, "3");
        pointAtCell({12, 6});
    }
    m_cursor = {12, 6};
    ASSERT_TRUE(statusShown("right_drag"));
    colourTo(11);
    m_session->key({"ctrl+e"});
    draw(model, ellipseCells(7, 2, 12, 6, ShapeFill::Outline), 11);
    stepDone();
    // The middle button fills from the cell it clicks, side by side only: (12, 6) touches
    // the zeros at (11, 5) by a corner and keeps its colour. The cursor stays.
    colourTo(12);
    pointAtCell({10, 5});
    m_session->mouse({"click", "2"});
    fill(model, {10, 5}, 12);
    stepDone();
    ASSERT_TRUE(gridShows(model, "middle_click"));
    ASSERT_TRUE(statusShown("middle_click"));

    // Back three steps (the fill, the ellipse, the filled rectangle), forward two with
    // each of the redo keys.
    m_session->key({"ctrl+z", "ctrl+z", "ctrl+z"});
    ASSERT_TRUE(gridShows(steps[steps.size() - 4], "undone"));
    m_session->key({"ctrl+y", "ctrl+shift+z"});
    model = steps[steps.size() - 2];
    ASSERT_TRUE(gridShows(model, "redone"));

    m_session->key({"Escape"});
    ASSERT_TRUE(m_session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Save file? (y/n/c) ", 15, 0, c.cellH); },
        frameName("question")));
    m_session->type("y");
    m_session->key({"Return"});
    ASSERT_TRUE(m_session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) {
            return textMismatch(frame, 1, 1, "Enter filename, or <none> to abort:", 15, 0, c.cellH);
        },
        frameName("name")));
    m_session->type("tools.bas");
    m_session->key({"Return"});
    EXPECT_TRUE(pollUntil([&] {
        return fileBytes(m_session->workDir() / "tools.bas") == ExportWriter(c.mode, spriteOf(model)).text();
    })) << "tools.bas holds:\n"
        << fileBytes(m_session->workDir() / "tools.bas");
    ASSERT_TRUE(m_session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) { return textMismatch(frame, 4, 1, "tools.bas saved to:", 7, 0, c.cellH); },
        frameName("final")));
    m_session->type("x");
    const auto status = m_session->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << m_session->output();
}

INSTANTIATE_TEST_SUITE_P(Modes, ToolsE2e,
                         ::testing::Values(WindowCase{"Screen13", "1", ScreenMode::Screen13, 320, 200, 8},
                                           WindowCase{"Screen12", "2", ScreenMode::Screen12, 640, 480, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sprite::test
