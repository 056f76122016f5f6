/*
 * Checks single edit passes, then the whole editor loop, against the session's state, the frame's
 * pixels and the text rows. A pass clamps and draws the current state first and then acts on at
 * most one key. A key's raw result can therefore be read straight after it, but the clamped and
 * drawn result only after one more pass, which is why so many tests end with an idle one. The
 * RunEditorTest cases queue their script on the device beforehand; runEditor then either returns a
 * result to its caller or is stopped by ScriptEnded when the script runs out.
 */
#include "editor_fixture.h"

#include "support/screen_text.h"

#include "editor/editor_loop.h"
#include "editor/editor_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite::test {
namespace {

using keys::kDown;
using keys::kEsc;
using keys::kLeft;
using keys::kRight;
using keys::kUp;

std::string modeName(ScreenMode mode) { return mode == ScreenMode::Screen13 ? "Screen13" : "Screen12"; }

// The marker row holds exactly one white pixel, above the given colour.
::testing::AssertionResult markerOnlyAbove(const EditorFixture& f, int colour)
{
    // Colours 0 to 255 put the marker at x 20 to 275, inside the 320 pixels read. A colour of -100
    // asks for x -80, which the loop never reaches, so it demands a row with no marker at all.
    for (int x = 0; x < 320; ++x) {
        const int want = x == 20 + colour ? 15 : 0;
        if (f.pixel(x, 158) != want)
            return ::testing::AssertionFailure() << "marker row pixel x " << x << " is " << f.pixel(x, 158);
    }
    return ::testing::AssertionSuccess();
}

TEST(ColourKeysTest, StepAndStopAtEitherEndWithoutATrail)
{
    struct Case {
        ScreenMode mode;
        float startColour;
        std::string keys;
        float rightAfterLastKey; // before the next pass clamps it
        int shown;
    };
    // The clamp runs between keys, so overshoot does not add up. Seven "]" from 250 reach 256 on
    // the sixth; the next pass pulls that back to 255 and the seventh makes 256 again, not 257. In
    // the mixed case "]]}[{]" the colour goes 1, 2, 12, 11, 1, 2.
    const Case cases[] = {
        {ScreenMode::Screen13, 0, "]", 1, 1},         {ScreenMode::Screen13, 0, "}", 10, 10},
        {ScreenMode::Screen13, 12, "[", 11, 11},      {ScreenMode::Screen13, 30, "{", 20, 20},
        {ScreenMode::Screen13, 250, "}", 260, 255},   {ScreenMode::Screen13, 5, "{", -5, 0},
        {ScreenMode::Screen13, 3, "{", -7, 0},        {ScreenMode::Screen13, 250, "]]]]]]]", 256, 255},
        {ScreenMode::Screen13, 255, "]", 256, 255},   {ScreenMode::Screen13, 0, "[", -1, 0},
        {ScreenMode::Screen13, 0, "]]}[{]", 2, 2},    {ScreenMode::Screen12, 10, "}", 20, 15},
        {ScreenMode::Screen12, 12, "]]]]]]", 16, 15}, {ScreenMode::Screen12, 15, "[", 14, 14},
        {ScreenMode::Screen12, 2, "{", -8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeName(c.mode) + " from " + std::to_string(static_cast<int>(c.startColour)) + " with " + c.keys);
        EditorFixture f;
        f.start(c.mode, 3, 3);
        f.session.state.currentColour = c.startColour;
        for (char key : c.keys)
            EXPECT_EQ(f.pass(KeyString(1, key)), PassResult::Next);
        EXPECT_EQ(f.state().currentColour, c.rightAfterLastKey);
        EXPECT_TRUE(markerOnlyAbove(f, -100)) << "each key erases the marker it finds";

        f.idlePass();
        EXPECT_EQ(f.state().currentColour, static_cast<float>(c.shown));
        EXPECT_TRUE(markerOnlyAbove(f, c.shown));
        EXPECT_EQ(f.pixel(282, 162), c.shown) << "swatch";
        // "Color: " is 7 characters, then come the digits and one space. Including the space makes
        // a leftover digit fail: for colour 1 the text must be "Color: 1 ", not "Color: 10".
        EXPECT_EQ(rowText(f.console, 1).substr(0, 7 + std::to_string(c.shown).size() + 1),
                  "Color: " + std::to_string(c.shown) + " ");
    }
}

TEST(ColourKeysTest, Screen12SwatchShowsTheHighestColourWhereTheStripHasNoLine)
{
    EditorFixture f;
    f.start(ScreenMode::Screen12, 2, 2);
    f.session.state.currentColour = 15;
    f.idlePass();
    EXPECT_EQ(f.pixel(282, 162), 15);
    // The marker stands at x 20 + 15 = 35, although two rows lower, in the strip, that column is
    // still black.
    EXPECT_EQ(f.pixel(35, 158), 15);
    EXPECT_EQ(f.pixel(35, 160), 0);
}

TEST(ArrowKeysTest, CursorPushedPastAnEdgeStopsOnTheEdgeCell)
{
    struct Case {
        const char* what;
        float startX, startY;
        KeyString key;
        float rawCellX, rawCellY; // right after the key, before the clamps
        float cellX, cellY;
    };
    // A 3 x 2 sprite.
    const Case cases[] = {
        {"left edge", 1, 2, kLeft, 0, 2, 1, 2},      {"top edge", 2, 1, kUp, 2, 0, 2, 1},
        {"right edge", 3, 1, kRight, 4, 1, 3, 1},    {"bottom edge", 3, 2, kDown, 3, 3, 3, 2},
        {"inside, right", 1, 1, kRight, 2, 1, 2, 1}, {"inside, down", 2, 1, kDown, 2, 2, 2, 2},
        {"inside, left", 3, 2, kLeft, 2, 2, 2, 2},   {"inside, up", 1, 2, kUp, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorFixture f;
        f.start(ScreenMode::Screen13, 3, 2);
        EditorState& s = f.session.state;
        s.cursorCellX = c.startX;
        s.cursorCellY = c.startY;
        // Cell and pixel position are separate fields that an arrow key moves together, so a test
        // that places the cursor must set both. The pixel offset is 5 per cell from 0: cell 3 is
        // at 10, and a raw cell 0 is at -5.
        s.cursorPixelX = 5 * (c.startX - 1);
        s.cursorPixelY = 5 * (c.startY - 1);

        EXPECT_EQ(f.pass(c.key), PassResult::Next);
        EXPECT_EQ(s.cursorCellX, c.rawCellX);
        EXPECT_EQ(s.cursorCellY, c.rawCellY);
        EXPECT_EQ(s.cursorPixelX, 5 * (c.rawCellX - 1));
        EXPECT_EQ(s.cursorPixelY, 5 * (c.rawCellY - 1));
        // Only the erase was drawn: the cell the cursor left has grey lines.
        const int oldLeft = 21 + 5 * static_cast<int>(c.startX - 1), oldTop = 21 + 5 * static_cast<int>(c.startY - 1);
        EXPECT_EQ(f.pixel(oldLeft, oldTop), 8);
        EXPECT_EQ(f.pixel(oldLeft + 5, oldTop + 5), 8);

        f.idlePass();
        EXPECT_EQ(s.cursorCellX, c.cellX);
        EXPECT_EQ(s.cursorCellY, c.cellY);
        EXPECT_EQ(rowText(f.console, 1), "Color: 0 - Pos: " + std::to_string(static_cast<int>(c.cellX)) + " , " +
                                             std::to_string(static_cast<int>(c.cellY)));
        const int left = 21 + 5 * static_cast<int>(c.cellX - 1), top = 21 + 5 * static_cast<int>(c.cellY - 1);
        // Each side of the cursor box is six pixels long, because it lies on the cell's grid lines
        // and neighbouring cells share a line. Cell 3 spans x 31 to 36.
        for (int i = 0; i <= 5; ++i) {
            EXPECT_EQ(f.pixel(left + i, top), 15);
            EXPECT_EQ(f.pixel(left + i, top + 5), 15);
            EXPECT_EQ(f.pixel(left, top + i), 15);
            EXPECT_EQ(f.pixel(left + 5, top + i), 15);
        }
        // Nothing was drawn for the column or row beyond the edge.
        EXPECT_EQ(f.pixel(41, 23), 0);
        // A box in column 4 would span x 36 to 41 and one in row 3 would span y 31 to 36. The four
        // points probed lie on the sides of those two boxes, outside the grid's own lines.
        EXPECT_EQ(f.pixel(38, 21), 0);
        EXPECT_EQ(f.pixel(23, 36), 0);
        EXPECT_EQ(f.pixel(21, 34), 0);
    }
}

TEST(PaintTest, CellAtThreeTwoInColourTwelve)
{
    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        SCOPED_TRACE(modeName(mode));
        EditorFixture f;
        f.start(mode, 4, 3);
        f.session.state.currentColour = 12;
        // From cell (1, 1) to (3, 2), whose box spans x 31 to 36 and y 26 to 31. The 8 by 8 region
        // compared below is that box with one pixel around it.
        f.passes({kRight, kRight, kDown});
        EXPECT_EQ(f.pass(" "), PassResult::Next);

        // The filled box covers the cell's lines too until the next pass draws the cursor.
        EXPECT_TRUE(regionIs(f.console, 30, 25,
                             {
                                 ".8....8.",
                                 "8CCCCCC8",
                                 ".CCCCCC.",
                                 ".CCCCCC.",
                                 ".CCCCCC.",
                                 ".CCCCCC.",
                                 "8CCCCCC8",
                                 ".8....8.",
                             }));
        // The preview shows each cell as one pixel at (235 + x, 168 + y), so cell (3, 2) is at
        // (238, 170).
        EXPECT_EQ(f.pixel(238, 170), 12);
        for (float y = 1; y <= 3; ++y)
            for (float x = 1; x <= 4; ++x)
                EXPECT_EQ(f.session.sprite().cell(x, y), x == 3 && y == 2 ? 12 : 0) << x << ", " << y;
        for (int y = 169; y <= 171; ++y)
            for (int x = 236; x <= 239; ++x)
                EXPECT_EQ(f.pixel(x, y), x == 238 && y == 170 ? 12 : 0) << "preview " << x << ", " << y;
        EXPECT_EQ(f.state().cursorCellX, 3) << "painting does not move the cursor";

        f.idlePass();
        EXPECT_TRUE(regionIs(f.console, 30, 25,
                             {
                                 ".8....8.",
                                 "8FFFFFF8",
                                 ".FCCCCF.",
                                 ".FCCCCF.",
                                 ".FCCCCF.",
                                 ".FCCCCF.",
                                 "8FFFFFF8",
                                 ".8....8.",
                             }));
        EXPECT_EQ(rowText(f.console, 1), "Color: 12 - Pos: 3 , 2");
    }
}

TEST(PaintTest, PaintingACellTwiceKeepsTheLastColour)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 2, 2);
    f.session.state.currentColour = 12;
    // Paints 12, steps to 13 and paints again without moving. Cell, preview pixel and grid cell
    // must all end at 13.
    f.passes({" ", "]", " "});
    f.idlePass();
    EXPECT_EQ(f.session.sprite().cell(1, 1), 13);
    EXPECT_EQ(f.pixel(236, 169), 13);
    EXPECT_EQ(f.pixel(23, 23), 13);
}

TEST(PaintTest, APaintedCellHasGreyLinesAgainOnceTheCursorLeaves)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 2, 2);
    f.session.state.currentColour = 12;
    f.passes({" ", kRight});
    f.idlePass();
    // The line at x 26 belongs to both cells: it is the right side of the painted one and the left
    // side of the cursor's. It must be white, while the painted cell's other three sides are grey
    // again.
    EXPECT_TRUE(regionIs(f.console, 20, 20,
                         {
                             "8888888888888",
                             "888888FFFFFF8",
                             "88CCCCF....F8",
                             "88CCCCF....F8",
                             "88CCCCF....F8",
                             "88CCCCF....F8",
                             "888888FFFFFF8",
                             "88....8....88",
                             "88....8....88",
                             "88....8....88",
                             "88....8....88",
                             "8888888888888",
                             "8888888888888",
                         }));
}

// A frame snapshot with text row 18 masked out, to see that a key drew nothing else.
std::vector<std::uint8_t> outsidePromptRow(const Console& console)
{
    // Text rows count from 1, so row 18 starts 17 cell heights down. With cells 8 pixels high,
    // pixel rows 136 to 143 are left out.
    const int top = 17 * console.geometry().cellHeightPx, bottom = top + console.geometry().cellHeightPx;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < console.frame().heightPx; ++y)
        if (y < top || y >= bottom)
            for (int x = 0; x < console.frame().widthPx; ++x)
                pixels.push_back(console.frame().at(x, y));
    return pixels;
}

TEST(OtherKeysTest, OnlyBlankThePromptRow)
{
    // Several of these are near misses of real keys, such as "S" and "ss" for "s". The empty
    // string stands for a pass that finds no key, while the last entry is a key of one zero
    // character and is not empty.
    const KeyString others[] = {"S",
                                "",
                                keys::character(keys::Enter),
                                keys::character(keys::Tab),
                                keys::character(keys::Backspace),
                                "a",
                                "1",
                                "y",
                                "ss",
                                keys::extended(keys::F1),
                                keys::extended(keys::Home),
                                keys::extended(keys::Delete),
                                keys::extended(keys::End),
                                KeyString{'\0', 'h'},
                                KeyString(1, '\0')};
    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        for (const KeyString& key : others) {
            SCOPED_TRACE(modeName(mode) + " key of " + std::to_string(key.size()) +
                         " characters: " + std::to_string(key.empty() ? -1 : static_cast<unsigned char>(key.back())));
            EditorFixture f;
            f.start(mode, 3, 3);
            f.session.state.currentColour = 7;
            f.passes({kRight, " "});
            // Draws the cursor back over the freshly painted cell. Without this pass the snapshot
            // would lack the cursor box, and the pass under test would seem to have drawn it.
            f.idlePass();
            f.console.setTextPosition(18, 1);
            f.console.printText("Save file? (y/n/c) maybe");
            const auto before = outsidePromptRow(f.console);
            const std::vector<float> cells = f.session.sprite().cells;

            if (key.empty())
                f.device.idle();
            else
                f.device.type(key);
            const PassResult result = editPass(f.console, f.session);

            EXPECT_EQ(result, PassResult::Next);
            EXPECT_EQ(rowText(f.console, 18), "");
            // Blanking the prompt leaves the text position at the start of the row below it.
            EXPECT_EQ(f.console.textRow(), 19);
            EXPECT_EQ(f.console.textColumn(), 1);
            EXPECT_EQ(outsidePromptRow(f.console), before);
            EXPECT_EQ(f.session.sprite().cells, cells);
            EXPECT_EQ(f.state().currentColour, 7);
            EXPECT_EQ(f.state().cursorCellX, 2);
            EXPECT_EQ(f.state().cursorCellY, 1);
        }
    }
}

TEST(OtherKeysTest, EscAndLowerCaseSAreHandedOverWithTheScreenAsItIs)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 2, 2);
    f.console.setTextPosition(18, 1);
    f.console.printText("Filename: pic");
    // This pass wipes the first prompt and brings the rest of the frame up to date. The prompt is
    // then printed again, so the comparison shows that Esc and "s", unlike other keys, leave it
    // standing.
    f.idlePass();
    f.console.setTextPosition(18, 1);
    f.console.printText("Filename: pic");
    const Frame before = f.console.frame();
    EXPECT_EQ(f.pass(kEsc), PassResult::SaveQuestion);
    EXPECT_EQ(f.pass("s"), PassResult::QuickSave);
    EXPECT_EQ(f.console.frame().pixels, before.pixels);
}

TEST(TypeAheadTest, KeysTypedAheadAreCarriedOutOnePerPassInOrder)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 3, 2);
    // Colour 10, right to (2, 1), paint, colour 9, down to (2, 2), paint.
    f.device.typeAhead({"}", kRight, " ", "[", kDown, " "});
    const std::size_t left[] = {5, 4, 3, 2, 1, 0};
    for (std::size_t waiting : left) {
        // Calls editPass directly, since pass() would type a further key and upset the count of
        // waiting ones.
        EXPECT_EQ(editPass(f.console, f.session), PassResult::Next);
        EXPECT_EQ(f.console.waitingKeys(), waiting);
    }
    f.idlePass();
    EXPECT_EQ(f.session.sprite().cell(2, 1), 10);
    EXPECT_EQ(f.session.sprite().cell(2, 2), 9);
    EXPECT_EQ(f.session.sprite().cell(1, 1), 0);
    EXPECT_EQ(f.pixel(237, 169), 10);
    EXPECT_EQ(f.pixel(237, 170), 9);
    EXPECT_EQ(rowText(f.console, 1), "Color: 9 - Pos: 2 , 2");
}

TEST(StatusLineTest, AShorterNumberLeavesNoStaleDigit)
{
    EditorFixture f;
    f.start(ScreenMode::Screen13, 2, 2);
    f.session.state.currentColour = 100;
    f.idlePass();
    EXPECT_EQ(rowText(f.console, 1), "Color: 100 - Pos: 1 , 1");
    f.pass("[");
    f.idlePass();
    // This line is one character shorter than the one before. Written over it without blanking the
    // rest, it would read "Pos: 1 , 11".
    EXPECT_EQ(rowText(f.console, 1), "Color: 99 - Pos: 1 , 1");
    f.pass("{");
    f.idlePass();
    EXPECT_EQ(rowText(f.console, 1), "Color: 89 - Pos: 1 , 1");
}

// ---------------------------------------------------------------------------------------
// The whole editor loop, which hands Esc and "s" back to its caller.

class RunEditorTest : public ::testing::Test {
protected:
    // Leaves the grid undrawn, unlike EditorFixture::start, so that a test can see what runEditor
    // draws itself.
    void begin(float width, float height)
    {
        f.begin(ScreenMode::Screen13, width, height);
        setUpEditor(f.console, f.session);
    }
    void run(float width, float height)
    {
        begin(width, height);
        // The loop has no end of its own here: without an Esc, an "s" or a close request in the
        // script, only running out of input stops it.
        EXPECT_THROW(runEditor(f.console, f.session), ScriptEnded);
    }
    EditorFixture f;
};

TEST_F(RunEditorTest, EscAndSAreHandedBackWithTheSessionAsTheUserLeftIt)
{
    // The first call takes "]", a space and Esc, painting cell (1, 1) in colour 1. The second goes
    // on from there: right, up to colour 3, paint (2, 1), then "s".
    f.device.typeText("] ").type(kEsc).type(kRight).typeText("]] s");
    begin(2, 2);
    EXPECT_EQ(runEditor(f.console, f.session), PassResult::SaveQuestion);
    EXPECT_EQ(f.session.sprite().cell(1, 1), 1);
    EXPECT_EQ(f.console.closeAction(), CloseAction::EndProgram) << "the editor's close action outlived it";

    EXPECT_EQ(runEditor(f.console, f.session, ResumeAt::NextEditPass), PassResult::QuickSave);
    EXPECT_EQ(f.session.sprite().cell(2, 1), 3);
    EXPECT_EQ(f.state().cursorCellX, 2);
    EXPECT_TRUE(f.device.scriptDone());
}

TEST_F(RunEditorTest, OnlyAGridPassRedrawsTheGrid)
{
    struct Case {
        ResumeAt from;
        int gridPixel;
    };
    for (const Case& c : {Case{ResumeAt::NextEditPass, 0}, Case{ResumeAt::GridPass, 8}}) {
        SCOPED_TRACE(c.gridPixel);
        begin(2, 2);
        drawGrid(f.console, f.session);
        // A dialog wiped one grid line and left its prompt, as a real one may.
        f.console.drawLine(21, 20, 21, 31, 0);
        f.console.setTextPosition(18, 1);
        f.console.printText("Save file? (y/n/c) c");
        // Esc makes runEditor return after a single edit pass, so what is on the screen comes from
        // that pass and, where asked for, the grid pass.
        f.device.type(kEsc);
        EXPECT_EQ(runEditor(f.console, f.session, c.from), PassResult::SaveQuestion);
        // Row 29 is below the cursor box, which spans y 21 to 26 and is redrawn in both cases.
        // Only the grid pass can turn this pixel grey again.
        EXPECT_EQ(f.pixel(21, 29), c.gridPixel);
        EXPECT_EQ(rowText(f.console, 1), "Color: 0 - Pos: 1 , 1");
    }
}

TEST_F(RunEditorTest, AnIdlePassAfterADialogBlanksItsPrompt)
{
    begin(2, 2);
    f.console.setTextPosition(18, 1);
    f.console.printText("Save file? (y/n/c) c", true);
    f.device.idle();
    EXPECT_THROW(runEditor(f.console, f.session, ResumeAt::NextEditPass), ScriptEnded);
    EXPECT_EQ(rowText(f.console, 18), "");
}

TEST_F(RunEditorTest, ClosingTheWindowWhileEditingAsksTheSaveQuestion)
{
    // The close request arrives between two keys. The first call ends on it with colour 1 set, and
    // the second takes the space, so a 1 in the cell shows that neither key was lost and the
    // colour was kept.
    f.device.type("]").requestClose().type(" ");
    begin(2, 2);
    EXPECT_EQ(runEditor(f.console, f.session), PassResult::SaveQuestion);
    EXPECT_THROW(runEditor(f.console, f.session, ResumeAt::NextEditPass), ScriptEnded);
    EXPECT_EQ(f.session.sprite().cell(1, 1), 1) << "editing went on after the question";
}

TEST_F(RunEditorTest, PaintsThroughTheWholeLoop)
{
    // Colour 11 goes into (2, 2), then one step left and one colour down puts 10 into (1, 2).
    f.device.typeText("}]").type(kRight).type(kDown).typeText(" ").type(kLeft).typeText("[ ");
    run(3, 3);
    EXPECT_EQ(f.session.sprite().cell(2, 2), 11);
    EXPECT_EQ(f.session.sprite().cell(1, 2), 10);
    EXPECT_EQ(f.pixel(237, 170), 11);
    EXPECT_EQ(f.pixel(236, 170), 10);
    EXPECT_EQ(rowText(f.console, 1), "Color: 10 - Pos: 1 , 2");
}

} // namespace
} // namespace sprite::test
