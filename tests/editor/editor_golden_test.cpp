/*
 * Paints in the editor by script and compares the finished screen, converted to RGB, with stored
 * golden pictures. One pair of tests turns a character picture into keystrokes, queues them on the
 * scripted device and lets runEditor work through them until the script runs out. The
 * fixture-based tests go one edit pass at a time: mouse events draw a ring, then fill and undo
 * keys follow. Each test works on an EditorFixture of its own.
 */
#include "editor_fixture.h"

#include "flow/pictures.h"
#include "support/png_image.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace sprite::test {
namespace {

// The keys a user would type to paint the picture: row by row, the colour reached with
// the bracket and brace keys before each painted cell. Cells marked "." are left alone.
std::vector<KeyString> paintingKeys(const std::vector<std::string>& picture, const std::map<char, int>& legend)
{
    std::vector<KeyString> keys;
    // Follows the editor's own colour and cursor as the keys are carried out, so it must start as
    // a new session does: colour 0, cell (1, 1).
    int colour = 0, cellX = 1, cellY = 1;
    for (int y = 1; y <= static_cast<int>(picture.size()); ++y)
        for (int x = 1; x <= static_cast<int>(picture[static_cast<std::size_t>(y - 1)].size()); ++x) {
            const char symbol = picture[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
            if (symbol == '.')
                continue;
            // Rows are visited from the top, so no Up is ever needed. In kPicture row 1 ends at x
            // 6 and row 2 begins at x 2: one Down, then four Lefts.
            for (; cellY < y; ++cellY)
                keys.push_back(keys::extended(keys::Down));
            for (; cellX < x; ++cellX)
                keys.push_back(keys::extended(keys::Right));
            for (; cellX > x; --cellX)
                keys.push_back(keys::extended(keys::Left));
            const int target = legend.at(symbol);
            // Tens go first and stop short of passing the target. From 0 to 40 takes four "}";
            // from 40 to 32 a "{" would land on 30, so it takes eight "[".
            for (; colour + 10 <= target; colour += 10)
                keys.push_back("}");
            for (; colour - 10 >= target; colour -= 10)
                keys.push_back("{");
            for (; colour < target; ++colour)
                keys.push_back("]");
            for (; colour > target; --colour)
                keys.push_back("[");
            keys.push_back(" ");
        }
    return keys;
}

const std::vector<std::string> kPicture = {
    "..CCCC..", ".C....C.", "C.E..E.C", "C......C", ".C.DD.C.", "..CCCC..",
};

void paintAndCompare(ScreenMode mode, const std::map<char, int>& legend, const std::string& golden)
{
    EditorFixture f;
    f.begin(mode, 8, 6);
    for (const KeyString& key : paintingKeys(kPicture, legend))
        f.device.type(key);
    // After the last painted cell, (6, 6), these leave the cursor at (7, 5) and the colour one
    // higher: 41 in Screen13, 13 in Screen12.
    f.device.type(keys::extended(keys::Up)).type(keys::extended(keys::Right)).type("]");
    setUpEditor(f.console, f.session);
    drawBanners(f.console, loadPictures());
    EXPECT_THROW(runEditor(f.console, f.session), ScriptEnded);

    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 8; ++x) {
            const char symbol = kPicture[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
            EXPECT_EQ(f.session.sprite().cell(static_cast<float>(x), static_cast<float>(y)),
                      symbol == '.' ? 0 : legend.at(symbol))
                << x << ", " << y;
        }
    EXPECT_TRUE(matchesGolden(toRgb(f.console.frame(), f.console.palette()), golden));
}

// The whole editor screen, banners included, after a short painting session.
TEST(EditorGoldenTest, Screen13AfterPainting)
{
    paintAndCompare(ScreenMode::Screen13, {{'C', 40}, {'E', 32}, {'D', 44}}, "editor_screen13");
}

TEST(EditorGoldenTest, Screen12AfterPainting)
{
    paintAndCompare(ScreenMode::Screen12, {{'C', 12}, {'E', 9}, {'D', 14}}, "editor_screen12");
}

// A ring drawn with the mouse in one stroke, then with everything after it of the
// session: the inside filled, and the fill undone.
class MouseAndToolsGoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.begin(ScreenMode::Screen13, 16, 8);
        setUpEditor(f.console, f.session);
        drawBanners(f.console, loadPictures());
        drawGrid(f.console, f.session);
        f.session.state.currentColour = 40;
        const auto at = [](int cell) { return 18 + 5 * cell; };
        f.mousePass(MouseEvent::Kind::Press, MouseEvent::Button::Left, at(3), at(2));
        // Corner to corner in jumps, as a fast hand moves the pointer.
        for (const auto& [x, y] : {std::pair{12, 2}, {14, 5}, {12, 7}, {3, 7}, {2, 4}, {3, 2}})
            f.mousePass(MouseEvent::Kind::Move, MouseEvent::Button::None, at(x), at(y));
        f.mousePass(MouseEvent::Kind::Release, MouseEvent::Button::Left, at(3), at(2));
        f.idlePass();
    }
    void expectScreen(const std::string& golden)
    {
        // What a key changes in the cursor and status line is drawn by the pass after it, so one
        // idle pass must come before the comparison.
        f.idlePass();
        EXPECT_TRUE(matchesGolden(toRgb(f.console.frame(), f.console.palette()), golden));
    }
    EditorFixture f;
};

TEST_F(MouseAndToolsGoldenTest, AStroke) { expectScreen("editor_stroke"); }

TEST_F(MouseAndToolsGoldenTest, AFillInsideTheStroke)
{
    // Differs from the ring's 40, so the picture tells the fill from the stroke.
    f.session.state.currentColour = 44;
    f.passes({keys::kRight, keys::kRight, keys::kRight, keys::kDown, keys::kDown, keys::kFill});
    expectScreen("editor_fill");
}

TEST_F(MouseAndToolsGoldenTest, TheFillUndone)
{
    f.session.state.currentColour = 44;
    f.passes({keys::kRight, keys::kRight, keys::kRight, keys::kDown, keys::kDown, keys::kFill, keys::kUndo});
    expectScreen("editor_undo");
}

} // namespace
} // namespace sprite::test
