/*
 * Runs the same walk from the mode menu through the title screen to the size chooser once for each
 * graphics mode. ModeCase supplies the menu key, the frame size to wait for and the cell height,
 * which selects the font textMismatch compares with. The box is checked at the same pixel
 * positions in both modes, while the text rows move with the cell height.
 */
#include "e2e/screen_check.h"
#include "e2e/x_session.h"

#include <gtest/gtest.h>

#include <string>

namespace sprite::test {
namespace {

// Empty if the chooser's grey box covers exactly (120, 120) to (120 + width, 120 + height)
// and the pixels just right of and below it are black.
std::string boxMismatch(const RgbImage& frame, int width, int height)
{
    // Both ends count: a 2 x 2 box is grey from 120 to 122, three pixels a side, and 123 must be
    // black. That extra column and row catch a box that is one step too large.
    for (int y = 120; y <= 121 + height; ++y)
        for (int x = 120; x <= 121 + width; ++x) {
            const bool inside = x <= 120 + width && y <= 120 + height;
            if (!(frame.at(x, y) == vgaColour(inside ? 8 : 0)))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is not colour " +
                       std::to_string(inside ? 8 : 0);
        }
    return {};
}

struct ModeCase {
    const char* menuKey;
    int widthPx, heightPx, cellHeightPx;
};

// GoogleTest finds this by its name and argument type, and without it would print the raw bytes of
// the struct in its reports.
void PrintTo(const ModeCase& mode, std::ostream* out) { *out << "menu key " << mode.menuKey; }

class TitleScreenE2e : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TitleScreenE2e, AnyKeyLeadsToTheChooserWhoseArrowsGrowTheBox)
{
    const ModeCase& mode = GetParam();
    XSession session;
    ASSERT_TRUE(session.waitForFrame(
        320, 200,
        [](const RgbImage& frame) { return textMismatch(frame, 1, 1, " Select screen mode for sprite:", 15, 0, 8); },
        "title_e2e_menu"));

    session.type(mode.menuKey);
    ASSERT_TRUE(session.waitForFrame(
        mode.widthPx, mode.heightPx,
        [&](const RgbImage& frame) {
            return textMismatch(frame, 1, 1, " Use the arrow keys to change the", 7, 0, mode.cellHeightPx);
        },
        "title_e2e_title"));

    session.key({"space"});
    ASSERT_TRUE(session.waitForFrame(
        mode.widthPx, mode.heightPx,
        [&](const RgbImage& frame) {
            std::string mismatch = boxMismatch(frame, 2, 2);
            // The text is compared only once the box is right, so a failure names the box first.
            if (mismatch.empty())
                mismatch = textMismatch(frame, 12, 1, "  2 , 2 ", 15, 0, mode.cellHeightPx);
            return mismatch;
        },
        "title_e2e_chooser"));

    // Right widens the box and Down makes it taller. Both go out together, so only the end size of
    // 3 x 3 is awaited, not the step between.
    session.key({"Right", "Down"});
    EXPECT_TRUE(session.waitForFrame(
        mode.widthPx, mode.heightPx,
        [&](const RgbImage& frame) {
            std::string mismatch = boxMismatch(frame, 3, 3);
            if (mismatch.empty())
                mismatch = textMismatch(frame, 12, 1, "  3 , 3 ", 15, 0, mode.cellHeightPx);
            return mismatch;
        },
        "title_e2e_chooser_grown"));
}

INSTANTIATE_TEST_SUITE_P(BothModes, TitleScreenE2e,
                         ::testing::Values(ModeCase{"1", 320, 200, 8}, ModeCase{"2", 640, 480, 16}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. The key is made a std::string so that its text is compared,
                             // not its address.
                             return std::string(info.param.menuKey) == "1" ? "Screen13" : "Screen12";
                         });

} // namespace
} // namespace sprite::test
