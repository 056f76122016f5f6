#include "e2e/screen_check.h"
#include "e2e/x_session.h"
#include "editor/editor_geometry.h"
#include "editor/grid_view.h"
#include "export/export_writer.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Sprites larger than the grid in the real window: started with --new, painted at their
// corners with the arrow keys while the view follows, clicked after the view scrolled and
// after a zoom, filled, mirrored and saved. The files must hold what a model of the same
// actions expects.

namespace sprite::test {
namespace {

struct LargeCase {
    const char* name;
    ScreenMode mode;
    int frameW, frameH, cellH;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class LargeSpriteE2e : public ::testing::TestWithParam<LargeCase> {
protected:
    ::testing::AssertionResult statusIs(const std::string& status, const std::string& name)
    {
        const LargeCase& c = GetParam();
        return session->waitForFrame(
            c.frameW, c.frameH,
            [&](const RgbImage& frame) { return textMismatch(frame, 1, 1, status, 15, 0, c.cellH); },
            std::string("large_sprite_e2e_") + c.name + "_" + name);
    }
    void clickCell(const GridView& view, int x, int y)
    {
        const LargeCase& c = GetParam();
        session->pointAt(view.cellLeftPx(x) + view.pitchPx / 2, view.cellTopPx(y) + view.pitchPx / 2, c.frameW,
                         c.frameH);
        session->mouse({"click", "1"});
    }
    void save(const std::string& name)
    {
        const LargeCase& c = GetParam();
        session->key({"Escape"});
        ASSERT_TRUE(session->waitForFrame(
            c.frameW, c.frameH,
            [&](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Save file? (y/n/c) ", 15, 0, c.cellH); },
            std::string("large_sprite_e2e_") + c.name + "_question"));
        session->type("y");
        session->key({"Return"});
        ASSERT_TRUE(session->waitForFrame(
            c.frameW, c.frameH,
            [&](const RgbImage& frame) {
                return textMismatch(frame, 1, 1, "Enter filename, or <none> to abort:", 15, 0, c.cellH);
            },
            std::string("large_sprite_e2e_") + c.name + "_name"));
        session->type(name);
        session->key({"Return"});
    }

    std::unique_ptr<XSession> session;
};

TEST_P(LargeSpriteE2e, CornersByArrowsAndClicksThroughAScrolledAndZoomedViewEndInTheSavedFile)
{
    const LargeCase& c = GetParam();
    const GridSize size{64, 64};
    SessionOptions options;
    options.arguments = {"--new", "64x64", "--mode", c.mode == ScreenMode::Screen13 ? "13" : "12"};
    session = std::make_unique<XSession>(options);
    ASSERT_TRUE(statusIs("Color: 0 - Pos: 1 , 1 ", "editor"));

    Sprite model = Sprite::create(64, 64);
    // The four corners, the view following the cursor half a view at a time.
    session->type("]");
    session->key({"space"});
    session->burst("Right", 63);
    session->type("]");
    session->key({"space"});
    session->burst("Down", 63);
    session->type("]");
    session->key({"space"});
    session->burst("Left", 63);
    session->type("]");
    session->key({"space"});
    model.setCell(1, 1, 1);
    model.setCell(64, 1, 2);
    model.setCell(64, 64, 3);
    model.setCell(1, 64, 4);
    ASSERT_TRUE(statusIs("Color: 4 - Pos: 1 , 64 ", "corners"));

    // Where the view is now: the same pure functions that the editor uses, table-tested on
    // their own, followed along the cursor's way.
    const GridArea area = gridAreaFor(c.mode, size);
    GridView view = viewAt(area, kFirstPitchPx, size, 1, 1);
    for (const Cell& at : {Cell{64, 1}, Cell{64, 64}, Cell{1, 64}})
        for (int step = 0; step < 64; ++step)
            view = followed(view, at, size);
    // A click on a cell of the scrolled view.
    clickCell(view, 2, 63);
    model.setCell(2, 63, 4);
    ASSERT_TRUE(statusIs("Color: 4 - Pos: 2 , 63 ", "click"));

    // Two steps out, to 2 pixels a cell without grid lines, and a click there.
    session->key({"ctrl+minus", "ctrl+minus"});
    view = zoomed(zoomed(view, area, -1, {2, 63}, size), area, -1, {2, 63}, size);
    ASSERT_EQ(view.pitchPx, 2);
    clickCell(view, 30, 60);
    model.setCell(30, 60, 4);
    ASSERT_TRUE(statusIs("Color: 4 - Pos: 30 , 60 ", "zoomed_click"));

    save("corners.bas");
    EXPECT_TRUE(pollUntil([&] {
        return fileBytes(session->workDir() / "corners.bas") == ExportWriter(c.mode, model).text();
    })) << "corners.bas holds:\n"
        << fileBytes(session->workDir() / "corners.bas");
}

INSTANTIATE_TEST_SUITE_P(Modes, LargeSpriteE2e,
                         ::testing::Values(LargeCase{"Screen13", ScreenMode::Screen13, 320, 200, 8},
                                           LargeCase{"Screen12", ScreenMode::Screen12, 640, 480, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest sprite of all: a fill, a mirror undone, a mirror kept, and the save.
TEST(LargestSpriteE2e, A640x480SpriteIsFilledMirroredUndoneAndSaved)
{
    SessionOptions options;
    options.arguments = {"--new", "640x480", "--mode", "12"};
    XSession session(options);
    const auto statusIs = [&](const std::string& status, const std::string& name) {
        return session.waitForFrame(
            640, 480, [&](const RgbImage& frame) { return textMismatch(frame, 1, 1, status, 15, 0, 16); },
            "largest_sprite_e2e_" + name);
    };
    ASSERT_TRUE(statusIs("Color: 0 - Pos: 1 , 1 ", "editor"));
    session.type("]");
    session.key({"ctrl+f"});
    session.type("]");
    session.key({"space", "alt+h", "ctrl+z", "alt+v"});
    ASSERT_TRUE(statusIs("Color: 2 - Pos: 1 , 1 ", "tools"));
    Sprite model = Sprite::create(640, 480);
    for (float y = 1; y <= 480; ++y)
        for (float x = 1; x <= 640; ++x)
            model.setCell(x, y, 1);
    model.setCell(1, 480, 2);

    session.key({"Escape"});
    ASSERT_TRUE(session.waitForFrame(
        640, 480, [&](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Save file? (y/n/c) ", 15, 0, 16); },
        "largest_sprite_e2e_question"));
    session.type("y");
    session.key({"Return"});
    ASSERT_TRUE(session.waitForFrame(
        640, 480,
        [&](const RgbImage& frame) {
            return textMismatch(frame, 1, 1, "Enter filename, or <none> to abort:", 15, 0, 16);
        },
        "largest_sprite_e2e_name"));
    session.type("largest.bas");
    session.key({"Return"});
    const std::string expected = ExportWriter(ScreenMode::Screen12, model).text();
    EXPECT_TRUE(pollUntil([&] { return fileBytes(session.workDir() / "largest.bas") == expected; }))
        << "largest.bas holds " << fileBytes(session.workDir() / "largest.bas").size() << " bytes, the model "
        << expected.size();
}

} // namespace
} // namespace sprite::test
