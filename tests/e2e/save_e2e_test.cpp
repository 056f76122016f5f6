/*
 * Takes the program through one whole session in the 320 x 200 mode: a 3 x 2 grid is chosen, the
 * top row painted and saved, then the bottom row painted and saved under a second name. Keys go
 * out in short bursts, and a frame or a file is awaited between the stages so that no stage starts
 * from a screen that is not there yet. The files are compared with the text exportedThreeByTwo
 * gives for the bottom row each should hold.
 */
#include "e2e/screen_check.h"
#include "e2e/x_session.h"
#include "support/exported_text.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace sprite::test {
namespace {

TEST(SaveE2e, QuickSaveThenFinalSaveWriteTheFilesAndTheFinalScreenShowsWhere)
{
    XSession session;
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(1, 2, "Select screen mode for sprite:", 15), "save_menu"));

    session.type("1");
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(1, 2, "Use the arrow keys to change the", 7), "save_title"));
    session.type("x");
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(12, 2, " 2 , 2 ", 15), "save_chooser"));
    session.key({"Right"});
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(12, 2, " 3 , 2 ", 15), "save_chooser_3x2"));
    session.key({"Return"});
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(1, 1, "Color: 0 - Pos: 1 , 1 ", 15), "save_editor"));

    // The top row: 5, 0, 12.
    session.type("]]]]] ");
    session.key({"Right", "Right"});
    // The colour carries on from 5: } adds ten and each [ takes one away, so 5 + 10 - 3 = 12. The
    // middle cell was stepped over and keeps 0.
    session.type("}[[[ ");
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(1, 1, "Color: 12 - Pos: 3 , 1 ", 15), "save_top_row"));

    session.type("s");
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(18, 1, "Filename: ", 15), "save_quick_prompt"));
    session.type("quick.bas");
    session.key({"Return"});
    const std::string quickExpected = exportedThreeByTwo("DATA 0 , 0 , 0 ");
    // No frame is awaited after this save, so the file is polled until its whole content is there.
    // The bottom row is not painted yet, hence the three zeros.
    EXPECT_TRUE(pollUntil([&] { return fileBytes(session.workDir() / "quick.bas") == quickExpected; }))
        << "quick.bas holds:\n"
        << fileBytes(session.workDir() / "quick.bas");

    // The bottom row: 255, 40, 7, painted after the quick save returned to editing.
    session.key({"Down"});
    session.type("[[[[[ ");
    session.key({"Left"});
    session.type("}}}]]] ");
    session.key({"Left"});
    // Steps of ten from 40 reach 250 and then stop at 255 instead of 260, so this covers the upper
    // limit of the colour too.
    session.type("}}}}}}}}}}}}}}}}}}}}}} ");
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(1, 1, "Color: 255 - Pos: 1 , 2 ", 15), "save_bottom_row"));

    session.key({"Escape"});
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(18, 1, "Save file? (y/n/c) ", 15), "save_question"));
    session.type("y");
    session.key({"Return"});
    ASSERT_TRUE(
        session.waitForFrame(320, 200, textAt(1, 1, "Enter filename, or <none> to abort:", 15), "save_final_prompt"));
    session.type("final.bas");
    session.key({"Return"});

    // The name as typed, then the directory from the command interpreter, wrapped at
    // the 40 columns of the screen.
    const std::string directory = session.shownDirectory();
    ASSERT_TRUE(session.waitForFrame(
        320, 200,
        [&](const RgbImage& frame) {
            std::string mismatch = textMismatch(frame, 4, 1, "final.bas saved to:", 7, 0, 8);
            // A directory of 100 characters is compared as 40, 40 and 20 characters on rows 5, 6
            // and 7. The loop ends at the first mismatch, which is the one reported.
            for (std::size_t start = 0; mismatch.empty() && start < directory.size(); start += 40)
                mismatch =
                    textMismatch(frame, 5 + static_cast<int>(start / 40), 1, directory.substr(start, 40), 7, 0, 8);
            return mismatch;
        },
        "save_final_screen"));

    const std::string finalBytes = fileBytes(session.workDir() / "final.bas");
    EXPECT_EQ(finalBytes, exportedThreeByTwo("DATA 255 , 40 , 7 "));
    EXPECT_EQ(finalBytes.size(), 552u);
    // The second save must leave the first file as it was, zeros included.
    EXPECT_EQ(fileBytes(session.workDir() / "quick.bas"), quickExpected);

    session.type("x");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "the program still runs after the final screen's key";
    EXPECT_EQ(*status, 0) << session.output();
}

} // namespace
} // namespace sprite::test
