/*
 * Checks the console by its effects: tests draw, print or poll for input, then compare frame
 * pixels, the text position, error numbers or the number of presented frames. Input comes from a
 * scripted device, so a test queues its events before the call that reads them, and a poll beyond
 * the script throws instead of hanging. Pixels are read directly from the console's frame, without
 * a present. Errors travel as RunTimeError: errorNumberOf turns one into its number, while
 * runProgram shows the error stop, waits for a key and returns a status.
 */
#include "console/console.h"
#include "console/font_tables.h"
#include "console/scripted_device.h"
#include "support/environment.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace sprite {
namespace {

class ConsoleTest : public ::testing::Test {
protected:
    // Declared before the console, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the device outlives its user.
    ScriptedDevice device;
    Console console{device};

    // Drawing before a mode is set raises error 5, so the fixture picks one first. Screen13 gives
    // 320 x 200 pixels and 25 rows of 40 columns, the numbers that the tests below count with.
    void SetUp() override { console.setMode(ScreenMode::Screen13); }

    // Pixels count from 0, text rows and columns from 1.
    int pixel(int x, int y) const { return console.frame().at(x, y); }

    // True if the cell shows the glyph in the colour, every other pixel 0.
    bool cellShows(int row, int column, unsigned char code, int colour) const
    {
        const ModeGeometry& g = console.geometry();
        // A glyph is one byte per pixel row, stored in code order, so 'A' (65) starts at byte 520
        // of the 8x8 table and at byte 1040 of the 8x16 one. The cell height of the current mode
        // picks the table.
        const std::uint8_t* glyph = g.cellHeightPx == 8 ? &kGlyphs8x8[code * 8u] : &kGlyphs8x16[code * 16u];
        for (int dy = 0; dy < g.cellHeightPx; ++dy)
            for (int dx = 0; dx < 8; ++dx) {
                // The highest bit is the leftmost pixel. Unset bits must read 0, so this helper
                // suits text whose cell background is 0.
                const int expected = (glyph[dy] & (0x80 >> dx)) ? colour : 0;
                // Row 3, column 4 in 8-pixel cells has its top left pixel at (24, 16).
                if (pixel(8 * (column - 1) + dx, g.cellHeightPx * (row - 1) + dy) != expected)
                    return false;
            }
        return true;
    }

    int countPixels(int colour) const
    {
        int count = 0;
        for (std::uint8_t p : console.frame().pixels)
            count += p == colour;
        return count;
    }

    // Runs the body as a program; the keys after the error message answer the error stop.
    int errorNumberOf(const std::function<void()>& body)
    {
        // 0 stands for a body that returned normally. The error is caught right here, so no
        // message is printed and no key is read; exceptions of other types pass on to the test.
        int number = 0;
        try {
            body();
        } catch (const RunTimeError& error) {
            number = error.number();
        }
        return number;
    }
};

TEST_F(ConsoleTest, ModeChangeResetsStateAndSameModeKeepsEverything)
{
    console.setTextColour(4);
    console.setTextPosition(5, 7);
    console.setPixel(10, 10, 9);
    // Setting the mode that is already active must not clear the frame or reset the colour and
    // position.
    console.setMode(ScreenMode::Screen13);
    EXPECT_EQ(console.textColour(), 4);
    EXPECT_EQ(console.textRow(), 5);
    EXPECT_EQ(console.textColumn(), 7);
    EXPECT_EQ(pixel(10, 10), 9);

    console.setMode(ScreenMode::Screen12);
    EXPECT_EQ(console.frame().widthPx, 640);
    EXPECT_EQ(console.frame().heightPx, 480);
    EXPECT_EQ(countPixels(0), 640 * 480);
    EXPECT_EQ(console.textColour(), 15);
    EXPECT_EQ(console.textRow(), 1);
    EXPECT_EQ(console.textColumn(), 1);
    // Equal to the 6-bit DAC values {42, 42, 42} and {42, 21, 0} widened to eight bits: 42 becomes
    // 170 and 21 becomes 85.
    EXPECT_EQ(console.palette()[7], (Rgb{170, 170, 170}));
    EXPECT_EQ(console.palette()[6], (Rgb{170, 85, 0}));
}

TEST_F(ConsoleTest, ArgumentChecksRaiseIllegalFunctionCall)
{
    struct Case {
        const char* what;
        std::function<void(Console&)> call;
        // 0 means that the call must succeed.
        int error;
    };
    // Text colours and positions are checked strictly, whereas drawing accepts points off the
    // screen and setPixel takes a colour above 255. The calls share one console, so state set by
    // one case is still there in the next.
    const Case cases[] = {
        {"colour 255 in Screen13", [](Console& c) { c.setTextColour(255); }, 0},
        {"colour 256 in Screen13", [](Console& c) { c.setTextColour(256); }, 5},
        {"colour -1", [](Console& c) { c.setTextColour(-1); }, 5},
        {"last row", [](Console& c) { c.setTextPosition(25, 1); }, 0},
        {"row 26", [](Console& c) { c.setTextPosition(26, 1); }, 5},
        {"row 0", [](Console& c) { c.setTextPosition(0, 1); }, 5},
        {"column 41", [](Console& c) { c.setTextPosition(1, 41); }, 5},
        {"column 0", [](Console& c) { c.setTextPosition(1, 0); }, 5},
        {"negative radius", [](Console& c) { c.drawCircle(5, 5, -1); }, 5},
        {"circle colour -2", [](Console& c) { c.drawCircle(5, 5, 0, -2); }, 5},
        {"point off the screen", [](Console& c) { c.setPixel(-3, 500, 4); }, 0},
        {"box partly off", [](Console& c) { c.fillBox(-10, -10, 3, 3, 4); }, 0},
        {"colour above 255", [](Console& c) { c.setPixel(1, 1, 300); }, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(errorNumberOf([&] { test.call(console); }), test.error) << test.what;

    // The limits follow the mode: here 16 colours and 30 rows of 80 columns.
    console.setMode(ScreenMode::Screen12);
    EXPECT_EQ(errorNumberOf([&] { console.setTextColour(16); }), 5);
    EXPECT_EQ(errorNumberOf([&] { console.setTextColour(15); }), 0);
    EXPECT_EQ(errorNumberOf([&] { console.setTextPosition(30, 80); }), 0);
    EXPECT_EQ(errorNumberOf([&] { console.setTextPosition(31, 1); }), 5);
}

// Uses no fixture, because SetUp would set a mode and hide the error.
TEST(ConsoleWithoutMode, DrawingBeforeAnyModeIsAnError)
{
    ScriptedDevice device;
    Console console(device);
    // The coordinates and colours are ordinary ones, so the lack of a mode is the only ground for
    // error 5.
    const std::function<void()> calls[] = {
        [&] { console.setPixel(0, 0, 1); },      [&] { console.drawLine(0, 0, 1, 1, 1); },
        [&] { console.drawBox(0, 0, 1, 1, 1); }, [&] { console.fillBox(0, 0, 1, 1, 1); },
        [&] { console.drawCircle(0, 0, 0, 1); },
    };
    for (const auto& call : calls) {
        try {
            call();
            // Does not throw, so the remaining calls are still tried.
            ADD_FAILURE() << "no error";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.number(), 5);
        }
    }
}

TEST_F(ConsoleTest, FitTestAndLineEnds)
{
    struct Case {
        int column;
        std::string text;
        bool lineEnd;
        int firstRow, firstColumn; // where the text's first character lands
        // Column 41 is a valid result: the row is full and the wrap waits for the next output.
        int endRow, endColumn;     // the text position afterwards
    };
    // Text fits if column + length - 1 is at most 40, with its blanks counted. " 255 " at column
    // 36 ends at 40 and stays; at 37 it would end at 41, so the whole text moves to row 6. Forty
    // characters and a line end finish on row 6, not 7, because the waiting wrap and the line end
    // make one move. The 45 characters put 40 on row 5 and 5 on row 6, leaving column 6.
    const Case cases[] = {
        {1, std::string(40, 'x'), true, 5, 1, 6, 1},
        {1, std::string(40, 'x'), false, 5, 1, 5, 41},
        {35, "0123456789", false, 6, 1, 6, 11},
        {31, "0123456789", false, 5, 31, 5, 41},
        {36, " 255 ", false, 5, 36, 5, 41},
        {37, " 255 ", false, 6, 1, 6, 6},
        {38, " 12 ", false, 6, 1, 6, 5},
        {1, std::string(45, 'y'), false, 5, 1, 6, 6}, // too long for any row: wraps, not moved
    };
    for (const Case& test : cases) {
        // Removes the previous case's text, which could otherwise satisfy the pixel check.
        console.clearScreen();
        console.setTextPosition(5, test.column);
        console.printText(test.text, test.lineEnd);
        EXPECT_TRUE(cellShows(test.firstRow, test.firstColumn, static_cast<unsigned char>(test.text[0]), 15))
            << test.text << " at column " << test.column;
        EXPECT_EQ(console.textRow(), test.endRow) << test.text << " at column " << test.column;
        EXPECT_EQ(console.textColumn(), test.endColumn) << test.text << " at column " << test.column;
    }
}

TEST_F(ConsoleTest, TextPastTheRowEndWrapsAndALineEndMovesOneRow)
{
    console.setTextPosition(5, 1);
    console.printText(std::string(40, 'a'));
    // The line end comes in a call of its own while the position is still column 41. It must use
    // up the waiting wrap and not add a blank row.
    console.printText("", true);
    EXPECT_EQ(console.textRow(), 6);
    EXPECT_EQ(console.textColumn(), 1);
}

TEST_F(ConsoleTest, CharactersReplaceTheirWholeCell)
{
    // A non-zero background shows whether printing also writes the unlit pixels of a cell.
    console.fillBox(0, 0, 319, 199, 9);
    console.setTextColour(12);
    console.setTextPosition(3, 4);
    console.printText("A ");
    EXPECT_TRUE(cellShows(3, 4, 'A', 12));
    EXPECT_TRUE(cellShows(3, 5, ' ', 12));
    // x = 40 is the first pixel of column 6, just past the two printed cells.
    EXPECT_EQ(pixel(8 * 5, 16), 9) << "the next cell is untouched";
}

TEST_F(ConsoleTest, LineEndOnTheBottomScrollRowScrollsTextAndGraphicsButNotTheLastRow)
{
    // Row 24 is the bottom of the scrolling area, so a line end on row 23 still has a row to move
    // to.
    console.setTextPosition(23, 1);
    console.printText("", true);
    EXPECT_EQ(console.textRow(), 24) << "row 23 moves down without scrolling";

    console.setTextPosition(2, 1);
    console.printText("B");
    console.setPixel(100, 8, 4);   // top pixel row of text row 2
    console.setPixel(100, 191, 5); // bottom pixel row of row 24
    console.setTextPosition(25, 1);
    console.printText("Z");
    // Starting at column 3 makes the return to column 1 visible.
    console.setTextPosition(24, 3);
    console.printText("", true);

    EXPECT_TRUE(cellShows(1, 1, 'B', 15));
    // A scroll moves the picture up one text row of 8 pixels: y = 8 goes to 0 and y = 191 to 183.
    EXPECT_EQ(pixel(100, 0), 4);
    EXPECT_EQ(pixel(100, 183), 5);
    EXPECT_EQ(pixel(100, 191), 0) << "the freed row is cleared";
    EXPECT_TRUE(cellShows(25, 1, 'Z', 15)) << "the last row never scrolls";
    EXPECT_EQ(console.textRow(), 24);
    EXPECT_EQ(console.textColumn(), 1);

    // The position goes back up to row 24, while the content of row 25 stays where it is.
    console.setTextPosition(25, 1);
    console.printText("", true);
    EXPECT_EQ(console.textRow(), 24) << "a line end on the last row scrolls too";
    EXPECT_TRUE(cellShows(25, 1, 'Z', 15));
}

TEST_F(ConsoleTest, ScrollInScreen12MovesSixteenPixelRows)
{
    console.setMode(ScreenMode::Screen12);
    console.setPixel(7, 16, 3);
    // With 30 rows, the scrolling area ends at row 29; cells are 16 pixels high, so y = 16 moves
    // to 0.
    console.setTextPosition(29, 1);
    console.printText("", true);
    EXPECT_EQ(pixel(7, 0), 3);
    EXPECT_EQ(console.textRow(), 29);
}

TEST_F(ConsoleTest, ColourResolution)
{
    struct Case {
        ScreenMode mode;
        int given;
        int drawn;
    };
    // The results fit keeping the low eight bits first and then, in Screen12, capping at 15: 256
    // gives 0, -1 gives 255 and so 15, and 16 gives 15. A mask of four bits would turn 16 into 0.
    // The cases reuse one pixel, so an expected 0 after 126 or 7 proves that the pixel was
    // written.
    const Case cases[] = {
        {ScreenMode::Screen13, 126, 126}, {ScreenMode::Screen13, 256, 0},  {ScreenMode::Screen13, -1, 255},
        {ScreenMode::Screen13, 511, 255}, {ScreenMode::Screen12, 126, 15}, {ScreenMode::Screen12, 16, 15},
        {ScreenMode::Screen12, 15, 15},   {ScreenMode::Screen12, 7, 7},    {ScreenMode::Screen12, 256, 0},
        {ScreenMode::Screen12, -1, 15},
    };
    for (const Case& test : cases) {
        console.setMode(test.mode);
        console.setPixel(3, 3, test.given);
        EXPECT_EQ(pixel(3, 3), test.drawn) << "colour " << test.given;
    }
}

TEST_F(ConsoleTest, LeftOutColourIsTheTextColour)
{
    // The colour is settled when the circle is drawn, so the later change to 3 leaves this pixel
    // at 15.
    console.drawCircle(40, 50, 0.0f);
    console.setTextColour(3);
    console.drawLine(0, 0, 5, 0);
    // An explicit 0 is a colour like the others and must not be taken for a left-out argument.
    console.drawCircle(41, 50, 0.0f, 0);
    EXPECT_EQ(pixel(40, 50), 15);
    EXPECT_EQ(pixel(5, 0), 3);
    EXPECT_EQ(pixel(41, 50), 0);
    EXPECT_EQ(countPixels(15), 1) << "radius 0 sets the centre alone";
}

TEST_F(ConsoleTest, CoordinatesRoundHalfToEven)
{
    // A tie goes to the even neighbour: 20.5 gives 20 but 21.5 gives 22. Rounding halves up would
    // give 21 for the first.
    const float given[] = {20.5f, 21.5f, 2.5f, 3.5f, 20.4f, 20.6f};
    const int drawn[] = {20, 22, 2, 4, 20, 21};
    for (std::size_t i = 0; i < std::size(given); ++i) {
        // Needed because two inputs share a target: 20.5 has already set pixel 20 before 20.4 is
        // tried.
        console.clearScreen();
        console.setPixel(given[i], 0, 1);
        EXPECT_EQ(pixel(drawn[i], 0), 1) << given[i];
    }
}

TEST_F(ConsoleTest, Primitives)
{
    // The corners come in reverse order and both count as inside: 3 columns by 2 rows, the 6
    // pixels counted at the end.
    console.fillBox(122, 121, 120, 120, 2);
    console.drawBox(10, 10, 13, 12, 3);
    console.drawLine(50, 60, 50, 57, 4);
    // clang-format off
    const int fill[2][5] = {
        {2, 2, 2, 0, 0},
        {2, 2, 2, 0, 0},
    };
    // The outline is 4 by 3 with an untouched inside; the extra row and column of zeros show that
    // nothing spills over.
    const int box[4][5] = {
        {3, 3, 3, 3, 0},
        {3, 0, 0, 3, 0},
        {3, 3, 3, 3, 0},
        {0, 0, 0, 0, 0},
    };
    // clang-format on
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixel(120 + x, 120 + y), fill[y][x]) << x << "," << y;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixel(10 + x, 10 + y), box[y][x]) << x << "," << y;
    // The line is drawn upwards, and the range takes in one pixel beyond each end.
    for (int y = 56; y <= 61; ++y)
        EXPECT_EQ(pixel(50, y), (y >= 57 && y <= 60) ? 4 : 0) << y;
    EXPECT_EQ(countPixels(2), 6);
}

TEST_F(ConsoleTest, SlantedLineStepsAlongTheLongerAxis)
{
    console.drawLine(0, 0, 4, 2, 1);
    // The longer axis spans 4 steps, so there are 5 pixels, one for each x. The rows of the inner
    // ones are left open.
    EXPECT_EQ(countPixels(1), 5);
    EXPECT_EQ(pixel(0, 0), 1);
    EXPECT_EQ(pixel(4, 2), 1);
}

TEST_F(ConsoleTest, ClippingKeepsTheOnScreenPart)
{
    console.drawBox(-5, -5, 3, 3, 6);
    EXPECT_EQ(pixel(3, 0), 6);
    EXPECT_EQ(pixel(0, 3), 6);
    EXPECT_EQ(pixel(3, 3), 6);
    // Four pixels of the right edge and four of the bottom edge share a corner, which makes 7.
    // Moving the corners onto the screen instead of clipping would add edges at x = 0 and y = 0.
    EXPECT_EQ(countPixels(6), 7);
    console.fillBox(318, 198, 400, 400, 7);
    EXPECT_EQ(countPixels(7), 4);
}

TEST_F(ConsoleTest, PollKeyReturnsKeysInOrderAndEmptyWhenNone)
{
    device.typeAhead({keys::extended(keys::Up), keys::character(keys::Esc)}).idle();
    // An extended key is a zero character followed by a code. It is built from a list because a C
    // string would end at the zero.
    EXPECT_EQ(console.pollKey(), (KeyString{'\0', 'H'}));
    EXPECT_EQ(console.pollKey(), "\x1b");
    EXPECT_EQ(console.pollKey(), "");
    // The script is used up after the idle poll.
    EXPECT_THROW(console.pollKey(), ScriptEnded);
}

TEST_F(ConsoleTest, FramesArePresentedOnlyWhenSomethingChanged)
{
    device.idle(4);
    console.setPixel(1, 1, 5);
    console.pollKey();
    EXPECT_EQ(device.presentCount(), 1);
    EXPECT_EQ(device.lastPresented().at(1, 1), 5);
    // Pixel (1, 1) is already 5, so this changes nothing; the first blank then clears it, and the
    // second finds its cell blank. One present covers all of it, as it happens in the poll.
    console.setPixel(1, 1, 5);
    console.printText(" ");
    console.setTextPosition(1, 1);
    console.printText(" "); // the same blank again
    console.pollKey();
    EXPECT_EQ(device.presentCount(), 2) << "the blank changed its cell once";
    console.printText(" ");
    console.pollKey();
    EXPECT_EQ(device.presentCount(), 2) << "redrawing equal pixels is no change";
}

TEST_F(ConsoleTest, CloseRequestFollowsTheCloseAction)
{
    // Each request is used by one poll, so one is queued for each action.
    device.requestClose().requestClose().requestClose();
    console.setCloseAction(CloseAction::Ignore);
    EXPECT_EQ(console.pollKey(), "");
    console.setCloseAction(CloseAction::PressEsc);
    EXPECT_EQ(console.pollKey(), "\x1b");
    console.setCloseAction(CloseAction::EndProgram);
    // Here the poll ends the program instead of returning a key, and runProgram reports success.
    EXPECT_EQ(runProgram(console, [&] { console.pollKey(); }), 0);
}

TEST_F(ConsoleTest, ErrorStopShowsMessageWaitsForAFreshKeyAndFails)
{
    console.setTextPosition(10, 5);
    console.printText("x");
    // "c" is typed before the message and must not end the wait.
    device.typeAhead({"a", "c"}).idle(2).type("b");
    console.setModuleName("SPRITE");
    const int status = runProgram(console, [&] {
        console.pollKey();
        throw RunTimeError(errors::PathNotFound);
    });
    EXPECT_NE(status, 0);
    EXPECT_TRUE(device.scriptDone()) << "the key wait took the key typed after the message";
    const char* start = "Path not found in module SPRITE   at address ";
    // The earlier "x" left the position inside row 10, so the message starts on row 11. Character
    // 40 lands at row 12, column 1.
    for (int i = 0; start[i]; ++i) // 40 characters to a row: the message wraps
        EXPECT_TRUE(cellShows(11 + i / 40, 1 + i % 40, static_cast<unsigned char>(start[i]), 15)) << i;
    // The 45 characters above and a 9-character address fill rows 11 and 12, which puts this line
    // on row 13.
    const std::string hit = "Hit any key to return to system";
    for (std::size_t i = 0; i < hit.size(); ++i)
        EXPECT_TRUE(cellShows(13, 1 + static_cast<int>(i), static_cast<unsigned char>(hit[i]), 15)) << i;
}

TEST_F(ConsoleTest, MouseEventsQueueInOrderWithKeysAndKeyPollsDropThem)
{
    const MouseEvent press{MouseEvent::Kind::Press, MouseEvent::Button::Left, 3, 4};
    const MouseEvent release{MouseEvent::Kind::Release, MouseEvent::Button::Left, 3, 4};
    device.inputAhead({KeyString("a"), press, KeyString("b")}).inputAhead({press, release, KeyString("c")});
    EXPECT_EQ(console.pollInput(), InputEvent{KeyString("a")});
    EXPECT_EQ(console.pollInput(), InputEvent{press});
    EXPECT_EQ(console.pollInput(), InputEvent{KeyString("b")});
    // The menu, the chooser and the line entries read keys alone.
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(console.pollKey(), "c");

    // A press answers a wait for any key; what else the mouse does does not.
    const MouseEvent others[] = {release,
                                 {MouseEvent::Kind::Move, MouseEvent::Button::None, 5, 5},
                                 {MouseEvent::Kind::WheelUp, MouseEvent::Button::None, 0, 0},
                                 {MouseEvent::Kind::WheelDown, MouseEvent::Button::None, 0, 0}};
    for (const MouseEvent& other : others)
        EXPECT_FALSE(answersAnyKey(other));
    // Neither the button nor a position outside the frame matters.
    EXPECT_TRUE(answersAnyKey(MouseEvent{MouseEvent::Kind::Press, MouseEvent::Button::Right, -1, 900}));
    EXPECT_FALSE(answersAnyKey(KeyString{}));
}

TEST_F(ConsoleTest, AClickAnswersTheErrorStopsKeyWait)
{
    device.idle(2)
        .mouse(MouseEvent::Kind::Move, MouseEvent::Button::None, 1, 1)
        .mouse(MouseEvent::Kind::Release, MouseEvent::Button::Left, 1, 1)
        .mouse(MouseEvent::Kind::WheelUp, MouseEvent::Button::None, 1, 1)
        .click(10, 10, MouseEvent::Button::Right);
    const int status = runProgram(console, [&] { throw RunTimeError(errors::PathNotFound); });
    EXPECT_NE(status, 0);
    // The script runs out only if the wait passed over the move, the release and the wheel and
    // went on to the click.
    EXPECT_TRUE(device.scriptDone());
}

TEST_F(ConsoleTest, EndProgramEndsWithStatusZeroAndNoWait)
{
    // No input is scripted, so a key wait would have nothing to read. Ending early and simply
    // returning give the same status.
    EXPECT_EQ(runProgram(console, [&] { console.endProgram(); }), 0);
    EXPECT_EQ(runProgram(console, [] {}), 0);
}

TEST_F(ConsoleTest, ErrorMessagesAndUnprintableNumbers)
{
    EXPECT_STREQ(runTimeErrorMessage(61), "Disk full");
    EXPECT_STREQ(runTimeErrorMessage(64), "Bad file name");
    EXPECT_STREQ(runTimeErrorMessage(75), "Path/File access error");
    // A number without a message of its own gets this common text.
    EXPECT_STREQ(runTimeErrorMessage(99), "Unprintable error");
    const RunTimeError error(errors::IllegalFunctionCall);
    // Four characters, a colon and four more.
    EXPECT_EQ(error.address().size(), 9u);
    EXPECT_EQ(error.address()[4], ':');
}

TEST_F(ConsoleTest, POSIX_ONLY_CdShowsTheCurrentDirectoryAndALineEnd)
{
    test::unsetEnvironment("COMSPEC");
    {
        const test::TemporaryDirectory directory;
        console.setTextPosition(5, 1);
        console.runCommand("cd");
    }
    EXPECT_EQ(console.textRow(), 6);
    EXPECT_EQ(console.textColumn(), 1);
    // Only the first character is compared, since the rest of the path differs between machines.
    EXPECT_TRUE(cellShows(5, 1, '/', 15));
    EXPECT_EQ(errorNumberOf([&] { console.runCommand(std::string(125, 'x')); }), 5);
}

} // namespace
} // namespace sprite
