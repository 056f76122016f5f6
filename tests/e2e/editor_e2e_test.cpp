/*
 * Runs the real program in an X session, sends it key presses and judges it by the pixels it draws
 * and by its exit status. Each check handed to waitForFrame returns an empty string when the frame
 * fits and otherwise says what differs. openEditor takes every test from the mode menu to an empty
 * sprite, and the tests then paint, leave or close the window. Input that depends on a certain
 * screen is sent only after a wait for that screen.
 */
#include "e2e/screen_check.h"
#include "e2e/x_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sprite::test {
namespace {

struct PixelWant {
    int x;
    int y;
    int colour;
};

// Stops at the first wrong pixel and names it; an empty string means that all of them match.
std::string pixelsMismatch(const RgbImage& frame, const std::vector<PixelWant>& pixels)
{
    for (const PixelWant& p : pixels)
        if (!(frame.at(p.x, p.y) == vgaColour(p.colour)))
            return "pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is not colour " +
                   std::to_string(p.colour);
    return {};
}

// The interior of a grid cell, 4 x 4 pixels, all in one colour.
std::vector<PixelWant> cellInterior(int cellX, int cellY, int colour)
{
    // Cells count from 1, as the status line's Pos does, and lie 5 pixels apart. Cell 1 covers x
    // 22 to 25 and cell 2 starts at 27, which leaves pixel 26 between them unchecked.
    std::vector<PixelWant> pixels;
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
            pixels.push_back({17 + 5 * cellX + dx, 17 + 5 * cellY + dy, colour});
    return pixels;
}

std::string statusMismatch(const RgbImage& frame, const std::string& status)
{
    return textMismatch(frame, 1, 1, status, 15, 0, 8);
}

// Mode 1, any key past the title screen, then a 4 x 3 sprite from the chooser; returns
// once the editor shows its first status line.
void openEditor(XSession& session)
{
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(session.waitForFrame(
        320, 200,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 1, " Select screen mode for sprite:", 15, 0, 8); },
        "editor_e2e_menu"));
    session.type("1");
    session.key({"space"});
    session.key({"Right", "Right", "Down", "Return"});
    ASSERT_TRUE(session.waitForFrame(
        320, 200, [](const RgbImage& frame) { return statusMismatch(frame, "Color: 0 - Pos: 1 , 1 "); },
        "editor_e2e_start"));
}

// The bracket and brace keys are the characters themselves, whatever keys produce them:
// on the German layout "]" is AltGr+9 and "}" AltGr+0.
class EditorE2e : public ::testing::TestWithParam<std::string> {};

TEST_P(EditorE2e, PaintsCellsWithRealKeyPresses)
{
    // Declared before the session so that it is destroyed after it; an object local to the if
    // would be gone before the first key is sent.
    std::unique_ptr<KeyboardLayout> layout;
    if (GetParam() != "us")
        layout = std::make_unique<KeyboardLayout>(GetParam());
    XSession session;
    ASSERT_NO_FATAL_FAILURE(openEditor(session));

    // From colour 0, "}" adds 10 and each "]" adds 1, so the space paints cell 1,1 in colour 12.
    // After Right the next space paints 2,1 in the same colour; after Down, "[" steps back to 11
    // for cell 2,2.
    session.type("}]] ");
    session.key({"Right"});
    session.type(" ");
    session.key({"Down"});
    session.type("[ ");
    EXPECT_TRUE(session.waitForFrame(
        320, 200,
        [](const RgbImage& frame) -> std::string {
            if (std::string m = statusMismatch(frame, "Color: 11 - Pos: 2 , 2 "); !m.empty())
                return m;
            std::vector<PixelWant> pixels = cellInterior(1, 1, 12);
            for (const PixelWant& p : cellInterior(2, 1, 12))
                pixels.push_back(p);
            for (const PixelWant& p : cellInterior(2, 2, 11))
                pixels.push_back(p);
            // The cursor never visited this cell, so it must still have colour 0.
            for (const PixelWant& p : cellInterior(1, 2, 0))
                pixels.push_back(p);
            // The preview, 1:1, and the swatch in the current colour.
            pixels.insert(pixels.end(), {{236, 169, 12},
                                         {237, 169, 12},
                                         {237, 170, 11},
                                         {236, 170, 0},
                                         {282, 162, 11},
                                         {20 + 11, 158, 15},
                                         {20 + 12, 158, 0}});
            // In the preview a cell is one pixel, with cell 1,1 at 236,169 and so cell 2,2 at
            // 237,170. The last two pixels show that the mark on the colour row stands at 11 and
            // has left 12.
            return pixelsMismatch(frame, pixels);
        },
        "editor_e2e_painted_" + GetParam()));

    session.key({"Escape"});
    EXPECT_TRUE(session.waitForFrame(
        320, 200, [](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Save file? (y/n/c) ", 15, 0, 8); },
        "editor_e2e_question_" + GetParam()));
    session.type("n");
    session.key({"Return"});
    const std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "the program still runs after the answer n";
    EXPECT_EQ(*status, 0) << session.output();
}

// The generated test names end in the layout's name, and GoogleTest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(Layouts, EditorE2e, ::testing::Values("us", "de"),
                         [](const auto& info) { return info.param; });

TEST(EditorCloseE2e, ClosingTheWindowWhileEditingAsksTheSaveQuestionAndKeepsTheSprite)
{
    XSession session;
    ASSERT_NO_FATAL_FAILURE(openEditor(session));
    session.type("}]] ");

    session.requestClose();
    EXPECT_TRUE(session.waitForFrame(
        320, 200, [](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Save file? (y/n/c) ", 15, 0, 8); },
        "editor_e2e_close_question"));
    // The question alone does not prove that the close request was held back, so the process is
    // checked too.
    EXPECT_TRUE(session.running());

    // Cancelled: editing goes on with the painted cell still there.
    session.type("c");
    session.key({"Return"});
    // Moving the cursor changes the status line, so the wait below cannot be met by a frame from
    // before the question.
    session.key({"Right"});
    EXPECT_TRUE(session.waitForFrame(
        320, 200,
        [](const RgbImage& frame) -> std::string {
            if (std::string m = statusMismatch(frame, "Color: 12 - Pos: 2 , 1 "); !m.empty())
                return m;
            if (std::string m = textMismatch(frame, 18, 1, "                                       ", 15, 0, 8);
                !m.empty())
                return "the prompt row is not blank: " + m;
            return pixelsMismatch(frame, cellInterior(1, 1, 12));
        },
        "editor_e2e_after_close"));

    // Escape asks the same question again, which shows that the cancelled close left nothing
    // behind that would end the program early.
    session.key({"Escape"});
    EXPECT_TRUE(session.waitForFrame(
        320, 200, [](const RgbImage& frame) { return textMismatch(frame, 18, 1, "Save file? (y/n/c) ", 15, 0, 8); },
        "editor_e2e_close_question_again"));
    session.type("n");
    session.key({"Return"});
    const std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << session.output();
}

} // namespace
} // namespace sprite::test
