/*
 * Drives the commands on a set of sprites with scripted key presses, then checks the session, the
 * undo history and what the screen shows. A test starts an EditorFixture, often filled by
 * makeThree, and sends keys through pass or passes; an idle pass then lets the screen catch up
 * where a check needs it. A rename is different: the key and the typed answer are queued on the
 * device first, because a single editPass reads the whole entry. Undo is used throughout to show
 * which keys made a step and which did not.
 */
#include "editor_fixture.h"

#include "flow/pictures.h"
#include "support/png_image.h"
#include "support/screen_text.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The keys of a set of sprites, one edit pass at a time on the scripted device.

namespace sprite::test {
namespace {

using keys::kCopySprite;
using keys::kNewSprite;
using keys::kNextSprite;
using keys::kPreviousSprite;
using keys::kRemoveSprite;

// The names come in set order, so one comparison checks both the names and the places of the
// sprites.
std::vector<std::string> names(const EditorSession& session)
{
    std::vector<std::string> result;
    for (const NamedSprite& sprite : session.set)
        result.push_back(sprite.name);
    return result;
}

// A set of three: "pic" painted at (1, 1) in colour 1, its copy "pic2" painted at (2, 1)
// in colour 2 as well, and a blank "pic3" of a size of its own; the first one current.
void makeThree(EditorFixture& f, ScreenMode mode = ScreenMode::Screen13)
{
    // Leaves six undo steps, oldest first: pic's paint, the copy, pic2's paint, the new sprite and
    // its two resizes from 3 x 2 to 4 x 3. Moving back to pic adds none. The cursor stays at (2,
    // 1) and colour 2 stays chosen, which later tests build on.
    f.start(mode, 3, 2);
    f.passes({"]", " ", kCopySprite, keys::kRight, "]", " ", kNewSprite, keys::kWider, keys::kTaller});
    f.passes({kPreviousSprite, kPreviousSprite});
    f.idlePass();
}

TEST(SpriteSetCommandsTest, NewAndCopiedSpritesGoAfterTheCurrentOneWithTheNextFreeName)
{
    EditorFixture f;
    makeThree(f);
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic", "pic2", "pic3"}));
    EXPECT_EQ(cellRows(f.session.set[0].sprite), (CellRows{{1, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(cellRows(f.session.set[1].sprite), (CellRows{{1, 2, 0}, {0, 0, 0}}));
    EXPECT_EQ(cellRows(f.session.set[2].sprite), (CellRows{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(f.session.current, 0u);

    // A copy of the first goes between it and pic2, named after it.
    f.pass(kCopySprite);
    // pic2 and pic3 are taken, so the copy of pic is numbered pic4 although it stands second.
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic", "pic4", "pic2", "pic3"}));
    EXPECT_EQ(f.session.current, 1u);
}

TEST(SpriteSetCommandsTest, MovingBetweenSpritesStopsAtTheEndsAndIsNoChange)
{
    EditorFixture f;
    makeThree(f);
    f.pass(kPreviousSprite);
    EXPECT_EQ(f.session.current, 0u) << "nothing before the first";
    f.passes({kNextSprite, kNextSprite, kNextSprite});
    EXPECT_EQ(f.session.current, 2u) << "nothing after the last";
    // The size of the history stands in for its number of steps: a move recorded as a step would
    // add to the bytes held.
    const std::size_t steps = f.session.history.bytesHeld();
    f.passes({kPreviousSprite, kNextSprite});
    EXPECT_EQ(f.session.history.bytesHeld(), steps);
    // The cursor stays where it was as far as the smaller sprite allows.
    f.passes({keys::kRight, keys::kRight, keys::kRight, keys::kDown, keys::kDown, kPreviousSprite});
    f.idlePass();
    // The keys took the cursor to pic3's far corner, (4, 3); pic2 is 3 x 2, so it is pulled in to
    // (3, 2).
    EXPECT_EQ(f.state().cursorCellX, 3.0f);
    EXPECT_EQ(f.state().cursorCellY, 2.0f);
}

TEST(SpriteSetCommandsTest, RemovingTakesTheNextOrThePreviousAndNeverTheOnlyOne)
{
    EditorFixture f;
    makeThree(f);
    f.passes({kNextSprite, kRemoveSprite});
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic", "pic3"}));
    EXPECT_EQ(f.session.current, 1u) << "the next one";
    f.pass(kRemoveSprite);
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic"}));
    EXPECT_EQ(f.session.current, 0u) << "the previous one, when the last went";
    f.pass(kRemoveSprite);
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic"}));

    // Each removal is one undo step, and its undo makes the sprite current again.
    f.pass(keys::kUndo);
    // The refused removal of the only sprite left no step. Had it done so, this undo would have
    // taken back just that, and pic3 would still be gone.
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic", "pic3"}));
    EXPECT_EQ(f.session.current, 1u);
    f.pass(keys::kUndo);
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic", "pic2", "pic3"}));
    // Index 1 is now pic2, the sprite just brought back; pic3, current until this undo, has moved
    // on to index 2.
    EXPECT_EQ(f.session.current, 1u);
}

TEST(SpriteSetCommandsTest, MovingASpriteWithinTheSet)
{
    EditorFixture f;
    makeThree(f);
    f.pass(keys::kMoveSpriteEarlier);
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic", "pic2", "pic3"})) << "nothing before the first";
    f.passes({keys::kMoveSpriteLater, keys::kMoveSpriteLater, keys::kMoveSpriteLater});
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic2", "pic3", "pic"}));
    EXPECT_EQ(f.session.current, 2u);
    // The third move later found pic already last and made no step, so one undo takes it from
    // index 2 back to index 1.
    f.pass(keys::kUndo);
    EXPECT_EQ(names(f.session), (std::vector<std::string>{"pic2", "pic", "pic3"}));
    EXPECT_EQ(f.session.current, 1u) << "the moved sprite, where it was";
}

TEST(SpriteSetCommandsTest, ResizingKeepsTheCellsBothSizesHoldWithinTheSizesASpriteCanHave)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 2, 3);
    // Paints (1, 2) in a 2 x 3 sprite. The narrower key and the second shorter key are refused at
    // the limit of 2; only the first shorter key takes a row away.
    f.passes({"]", keys::kDown, " ", keys::kNarrower, keys::kShorter, keys::kShorter});
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0}, {1, 0}})) << "2 x 2 is as small as it goes";
    f.passes({keys::kWider, keys::kTaller});
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
    // Width and height change in separate steps, so this takes back the added row and leaves the
    // added column: 3 x 2.
    f.pass(keys::kUndo);
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{0, 0, 0}, {1, 0, 0}}));

    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        // Starting at the largest size, both keys are refused, and a refused resize must not leave
        // an undo step either.
        const GridSize screen = largestSprite(mode);
        EditorFixture largest;
        largest.start(mode, screen.width, screen.height);
        largest.passes({keys::kWider, keys::kTaller});
        EXPECT_EQ(largest.session.sprite().width, screen.width) << "as wide as the screen at most";
        EXPECT_EQ(largest.session.sprite().height, screen.height);
        EXPECT_FALSE(largest.session.history.canUndo());
    }
}

TEST(SpriteSetCommandsTest, RenameAsksAtTheQuestionsRowAndSaysWhyANameIsRefused)
{
    EditorFixture f;
    makeThree(f);
    f.device.type(keys::kRenameSprite).typeText("pic2\r");
    // The refusal shows until the entry ends.
    f.device.typeText("wal");
    // No Return follows "wal", so the script runs out in the middle of the second entry. The
    // exception leaves the question and the refusal on the screen, where they can be read.
    EXPECT_THROW(editPass(f.console, f.session), ScriptEnded);
    EXPECT_EQ(rowText(f.console, 18).substr(0, 9), "Name? wal") << "asked again with an empty entry";
    EXPECT_NE(rowText(f.console, 19), "") << "the reason pic2 was refused";

    // A fresh fixture, since the exception broke off the first one's pass in mid-entry.
    EditorFixture g;
    makeThree(g);
    g.device.type(keys::kRenameSprite).typeText("pic2\r").typeText("walk\r");
    // One pass takes both answers: after pic2 is refused the question is asked again within it,
    // and walk ends it. Rows 18 and 19 are empty again afterwards.
    editPass(g.console, g.session);
    EXPECT_EQ(names(g.session), (std::vector<std::string>{"walk", "pic2", "pic3"}));
    EXPECT_EQ(rowText(g.console, 18), "");
    EXPECT_EQ(rowText(g.console, 19), "");
    g.idlePass();
    EXPECT_EQ(rowText(g.console, 25), "1/3 walk");

    // An empty line keeps the name, and is no step.
    g.device.type(keys::kRenameSprite).typeText("\r");
    editPass(g.console, g.session);
    EXPECT_EQ(names(g.session)[0], "walk");
    // If the empty entry had been a step, this undo would take back only that and the name would
    // still be walk.
    g.pass(keys::kUndo);
    EXPECT_EQ(names(g.session)[0], "pic");
    g.idlePass();
    EXPECT_EQ(rowText(g.console, 25), "1/3 pic");
}

TEST(SpriteSetCommandsTest, ThePlaceAndNameShowForASetOrAnotherNameAndGoAgain)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 3, 2);
    f.idlePass();
    // Kept from before there was a set, so that the last check can compare all pixels: the place
    // and name must be wiped from row 25 once the set is back to one sprite.
    const Frame alone = f.console.frame();
    f.pass(kNewSprite);
    f.idlePass();
    EXPECT_EQ(rowText(f.console, 25), "2/2 pic2");
    f.pass(kPreviousSprite);
    f.idlePass();
    EXPECT_EQ(rowText(f.console, 25), "1/2 pic");
    f.pass(keys::kUndo);
    f.idlePass();
    EXPECT_EQ(rowText(f.console, 25), "");
    EXPECT_EQ(f.console.frame().pixels, alone.pixels) << "one sprite named pic looks as it always did";
}

TEST(SpriteSetCommandsTest, ThePlaceAndNameAreCutToTheirRow)
{
    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        EditorFixture f;
        f.start(mode, 3, 2);
        const std::string name(40, 'w');
        f.device.type(keys::kRenameSprite).typeText(name + "\r");
        editPass(f.console, f.session);
        f.idlePass();
        const std::string shown = "1/1 " + name;
        // The text is 4 + 40 = 44 characters long. Screen13 keeps 39 of them, the place and 35
        // letters of the name; Screen12 has room for them all.
        const std::size_t width = mode == ScreenMode::Screen13 ? 39 : 79;
        EXPECT_EQ(rowText(f.console, 25), shown.substr(0, width));
        EXPECT_EQ(rowText(f.console, 24), "") << "nothing wrapped";
    }
}

TEST(SpriteSetCommandsTest, PlayShowsTheSpritesInTurnEightASecondAndStopsOnTheCurrentOne)
{
    EditorFixture f;
    makeThree(f);
    // The preview draws a pixel for a cell, so the first two are the cells (1, 1) and (2, 1). The
    // third tells the sizes apart: the frame round a 3 x 2 sprite ends at (239, 171), while (240,
    // 172) is the corner of the frame round the 4 x 3 pic3, in colour 7.
    const auto previewCorner = [&] {
        return std::vector<int>{f.pixel(236, 169), f.pixel(237, 169), f.pixel(240, 172)};
    };
    f.pass(keys::kPlay);
    // The clock is the scripted device's, so the times can be compared exactly: eight sprites a
    // second make one due each 1000 / 8 = 125 ms.
    const std::uint64_t started = f.device.nowMs();
    std::vector<std::vector<int>> shown;
    std::vector<std::uint64_t> times;
    for (int i = 0; i < 4; ++i) {
        f.idlePass(); // the wait ends when the next sprite is due
        f.idlePass(); // that pass draws it, and shows it at its poll
        shown.push_back(previewCorner());
        times.push_back(f.device.nowMs() - started);
    }
    // pic2, pic3 (larger: its frame reaches further), pic, pic2 again.
    EXPECT_EQ(shown[0], (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(shown[1], (std::vector<int>{0, 0, 7}));
    EXPECT_EQ(shown[2], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(shown[3], shown[0]);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{125, 250, 375, 500}));
    // Painting goes on while it plays.
    f.passes({keys::kRight, keys::kRight, " "});
    // Keys act on the current sprite, still pic, whichever one the preview shows. From column 2
    // the first kRight reaches column 3 and the second stops there, at the edge.
    EXPECT_EQ(f.session.sprite().cell(3, 1), 2.0f);

    f.pass(keys::kPlay);
    EXPECT_FALSE(f.session.playing);
    // The pass that stops the play also puts pic back in the preview, with the cell painted
    // meanwhile.
    EXPECT_TRUE(regionIs(f.console, 235, 168, {"87777", "81.27", "8...7", "88887"}, {{'1', 1}, {'2', 2}}));
    // Stopped, an idle editor is not woken: the wait has no time limit again.
    f.idlePass();
    // A wait without a limit leaves the scripted clock where it is; a play still running would
    // move it on to the next sprite's time.
    const std::uint64_t stopped = f.device.nowMs();
    f.idlePass();
    f.idlePass();
    EXPECT_EQ(f.device.nowMs(), stopped);
}

TEST(SpriteSetCommandsTest, ASaveQuestionStopsThePlay)
{
    EditorFixture f;
    makeThree(f);
    f.passes({keys::kPlay});
    // Two idle passes make one turn of the play, so the preview has gone on to pic2 when Esc
    // comes. Finding pic there afterwards shows that the current sprite was put back.
    f.idlePass();
    f.idlePass();
    EXPECT_EQ(f.pass(keys::kEsc), PassResult::SaveQuestion);
    EXPECT_FALSE(f.session.playing);
    EXPECT_TRUE(regionIs(f.console, 235, 168, {"87777", "81..7", "8...7", "88887"}, {{'1', 1}}));
}

TEST(SpriteSetCommandsTest, UndoOfAnotherSpritesPaintMakesItCurrentAndShowsIt)
{
    EditorFixture f;
    makeThree(f);
    f.pass(kNextSprite); // pic2, whose paint is the step before the new sprite
    f.passes({kNextSprite});
    f.pass(keys::kUndo); // pic3's resize
    f.pass(keys::kUndo); // pic3's resize
    f.pass(keys::kUndo); // the new sprite
    // With pic3 gone, the current sprite is the one it was made from, pic2.
    EXPECT_EQ(f.session.current, 1u);
    // Going back to pic is no step, so the next undo is pic2's paint, a change to a sprite that is
    // not current.
    f.passes({kPreviousSprite, keys::kUndo});
    EXPECT_EQ(f.session.current, 1u) << "pic2's paint";
    f.idlePass();
    // Without its own paint pic2 has the same cells as pic, so it is the index above that tells
    // which of them is current.
    EXPECT_EQ(cellRows(f.session.sprite()), (CellRows{{1, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(regionIs(f.console, 235, 168, {"87777", "81..7", "8...7", "88887"}, {{'1', 1}}));
}

// The editor screen of a set in both modes: the place and name below the preview.
TEST(SpriteSetCommandsTest, GoldenScreensOfASet)
{
    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        EditorFixture f;
        f.begin(mode, 6, 4);
        setUpEditor(f.console, f.session);
        drawBanners(f.console, loadPictures());
        drawGrid(f.console, f.session);
        // Makes pic, then its copy pic2 with one more cell, then a copy of pic2 that is wider, has
        // another cell and is renamed walk3. One step back makes pic2 current, the second of
        // three.
        f.passes({"}", " ", keys::kRight, " ", kCopySprite, keys::kDown, "]", " ", kCopySprite, keys::kWider,
                  keys::kDown, " "});
        f.device.type(keys::kRenameSprite).typeText("walk3\r");
        editPass(f.console, f.session);
        f.passes({kPreviousSprite});
        f.idlePass();
        EXPECT_EQ(rowText(f.console, 25), "2/3 pic2");
        // The frame is turned into RGB through the console's palette, so a changed palette fails
        // the comparison just as a changed pixel does.
        EXPECT_TRUE(matchesGolden(toRgb(f.console.frame(), f.console.palette()),
                                  mode == ScreenMode::Screen13 ? "editor_set_screen13" : "editor_set_screen12"));
    }
}

} // namespace
} // namespace sprite::test
