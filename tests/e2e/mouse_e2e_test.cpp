#include "e2e/screen_check.h"
#include "e2e/x_session.h"
#include "export/export_writer.h"
#include "support/file_bytes.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// The mouse, undo and redo, and the tools in the real window: pointer moves, buttons and
// the wheel through the X test extension, the added keys through xdotool's key names.
// The file saved at the end must hold exactly the cells that a model of the same actions
// expects.

namespace sprite::test {
namespace {

struct WindowCase {
    const char* name;
    const char* menuKey;
    ScreenMode mode;
    int frameW, frameH, cellH;
    bool fullScreen;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class MouseE2e : public ::testing::TestWithParam<WindowCase> {
protected:
    // The middle pixel of a grid cell.
    void pointAtCell(int x, int y) { session->pointAt(18 + 5 * x, 18 + 5 * y, GetParam().frameW, GetParam().frameH); }
    ::testing::AssertionResult statusIs(const std::string& status, const std::string& name)
    {
        const int cellH = GetParam().cellH;
        return session->waitForFrame(
            GetParam().frameW, GetParam().frameH,
            [&](const RgbImage& frame) { return textMismatch(frame, 1, 1, status, 15, 0, cellH); },
            std::string("mouse_e2e_") + GetParam().name + "_" + name);
    }
    ::testing::AssertionResult gridShows(const CellRows& cells, const std::string& name)
    {
        return session->waitForFrame(
            GetParam().frameW, GetParam().frameH,
            [&](const RgbImage& frame) -> std::string {
                for (std::size_t y = 0; y < cells.size(); ++y)
                    for (std::size_t x = 0; x < cells[y].size(); ++x) {
                        const int px = 22 + 5 * static_cast<int>(x) + 1, py = 22 + 5 * static_cast<int>(y) + 1;
                        if (!(frame.at(px, py) == vgaColour(cells[y][x])) ||
                            !(frame.at(236 + static_cast<int>(x), 169 + static_cast<int>(y)) == vgaColour(cells[y][x])))
                            return "cell " + std::to_string(x + 1) + ", " + std::to_string(y + 1) + " is not colour " +
                                   std::to_string(cells[y][x]);
                    }
                return {};
            },
            std::string("mouse_e2e_") + GetParam().name + "_" + name);
    }

    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<XSession> session;
};

TEST_P(MouseE2e, ClicksDragsTheWheelUndoRedoAndToolsEndInTheSavedFile)
{
    const WindowCase& c = GetParam();
    if (c.fullScreen)
        windowManager = fullScreenDesktop();
    session = std::make_unique<XSession>();
    ASSERT_TRUE(session->waitForFrame(
        320, 200,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 1, " Select screen mode for sprite:", 15, 0, 8); },
        std::string("mouse_e2e_") + c.name + "_menu"));
    session->type(c.menuKey);
    ASSERT_TRUE(session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) {
            return textMismatch(frame, 1, 1, " Use the arrow keys to change the", 7, 0, c.cellH);
        },
        std::string("mouse_e2e_") + c.name + "_title"));
    if (c.fullScreen) {
        const std::pair<int, int> screen = session->screenSize();
        session->key({"F11"});
        ASSERT_TRUE(pollUntil([&] { return session->windowSize() == screen; })) << "no full screen";
    }
    // A click passes the title screen; the chooser then makes the sprite 6 x 4.
    session->pointAt(100, 100, c.frameW, c.frameH);
    session->mouse({"click", "1"});
    ASSERT_TRUE(session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) { return textMismatch(frame, 11, 1, " Dimensions:", 15, 0, c.cellH); },
        std::string("mouse_e2e_") + c.name + "_chooser"));
    session->key({"Right", "Right", "Right", "Right", "Down", "Down", "Return"});
    ASSERT_TRUE(statusIs("Color: 0 - Pos: 1 , 1 ", "editor"));

    // The wheel: three notches up and one down.
    session->mouse({"click", "--repeat", "3", "--delay", "30", "4", "click", "5"});
    ASSERT_TRUE(statusIs("Color: 2 - Pos: 1 , 1 ", "wheel"));
    // A click on cell (2, 1), then a fast drag from (1, 3) to (6, 3) in one jump.
    pointAtCell(2, 1);
    session->mouse({"click", "1"});
    pointAtCell(1, 3);
    session->mouse({"mousedown", "1"});
    pointAtCell(6, 3);
    session->mouse({"mouseup", "1"});
    CellRows model = {{0, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0}};
    ASSERT_TRUE(gridShows(model, "drag"));
    ASSERT_TRUE(statusIs("Color: 2 - Pos: 6 , 3 ", "after_drag"));

    // Colour 9 from the palette strip, painted at (6, 4); the right button takes 2 back
    // from the dragged row, and the space bar paints (6, 4) with it.
    session->pointAt(20 + 9, 162, c.frameW, c.frameH);
    session->mouse({"click", "1"});
    pointAtCell(6, 4);
    session->mouse({"click", "1"});
    pointAtCell(3, 3);
    session->mouse({"click", "3"});
    session->key({"space"});
    model[3][5] = 2;
    ASSERT_TRUE(gridShows(model, "space"));
    ASSERT_TRUE(statusIs("Color: 2 - Pos: 6 , 4 ", "after_space"));

    // Back two steps, forward with each of the two redo keys.
    session->key({"ctrl+z"});
    model[3][5] = 9;
    ASSERT_TRUE(gridShows(model, "undo_space"));
    session->key({"ctrl+z"});
    model[3][5] = 0;
    ASSERT_TRUE(gridShows(model, "undo_click"));
    session->key({"ctrl+y"});
    model[3][5] = 9;
    ASSERT_TRUE(gridShows(model, "redo"));
    session->key({"ctrl+shift+z"});
    model[3][5] = 2;
    ASSERT_TRUE(gridShows(model, "redo_shifted"));

    // A fill of the zeros above the row in colour 5, reached with the wheel; then the
    // tools: mirror left-right, shift right, shift up, mirror top-bottom, the last undone.
    session->mouse({"click", "--repeat", "3", "--delay", "30", "4"});
    session->key({"Up", "Up", "Up", "ctrl+f"});
    model = {{5, 2, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 2}};
    ASSERT_TRUE(gridShows(model, "fill"));
    session->key({"alt+h", "ctrl+Right", "ctrl+Up", "alt+v", "ctrl+z"});
    model = {{5, 5, 5, 5, 5, 5}, {2, 2, 2, 2, 2, 2}, {0, 2, 0, 0, 0, 0}, {5, 5, 5, 5, 5, 2}};
    ASSERT_TRUE(gridShows(model, "tools"));
    ASSERT_TRUE(statusIs("Color: 5 - Pos: 6 , 1 ", "after_tools"));

    session->key({"Escape"});
    ASSERT_TRUE(session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Save file? (y/n/c) ", 15, 0, c.cellH); },
        std::string("mouse_e2e_") + c.name + "_question"));
    // The question takes keys alone: a click is no answer.
    session->mouse({"click", "1"});
    session->type("y");
    session->key({"Return"});
    ASSERT_TRUE(session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) {
            return textMismatch(frame, 1, 1, "Enter filename, or <none> to abort:", 15, 0, c.cellH);
        },
        std::string("mouse_e2e_") + c.name + "_name"));
    session->type("mouse.bas");
    session->key({"Return"});
    EXPECT_TRUE(pollUntil([&] {
        return fileBytes(session->workDir() / "mouse.bas") == ExportWriter(c.mode, spriteOf(model)).text();
    })) << "mouse.bas holds:\n"
        << fileBytes(session->workDir() / "mouse.bas");
    ASSERT_TRUE(session->waitForFrame(
        c.frameW, c.frameH,
        [&](const RgbImage& frame) { return textMismatch(frame, 4, 1, "mouse.bas saved to:", 7, 0, c.cellH); },
        std::string("mouse_e2e_") + c.name + "_final"));
    // A click ends the final screen as a key does.
    session->mouse({"click", "1"});
    const auto status = session->waitForExit();
    ASSERT_TRUE(status.has_value()) << "the final screen did not take the click";
    EXPECT_EQ(*status, 0) << session->output();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MouseE2e,
    ::testing::Values(WindowCase{"Screen13", "1", ScreenMode::Screen13, 320, 200, 8, false},
                      WindowCase{"Screen12", "2", ScreenMode::Screen12, 640, 480, 16, false},
                      WindowCase{"Screen13FullScreen", "1", ScreenMode::Screen13, 320, 200, 8, true},
                      WindowCase{"Screen12FullScreen", "2", ScreenMode::Screen12, 640, 480, 16, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sprite::test
