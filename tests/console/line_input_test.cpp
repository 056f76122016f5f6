/*
 * Checks line entry at three levels: single keys on a bare LineInput, the answer taken from a
 * finished line, and the full input drawn by a Console. The editor tests compare line, cursor,
 * insert flag and bells, with no screen involved. The screen tests queue a whole key script on a
 * device first, then call lineInput, which works through the script until a line is accepted. Two
 * of them also feed the same keys to a second LineInput and use it as the model for what each
 * recorded frame must show.
 */
#include "console/line_input.h"

#include "console/console.h"
#include "console/scripted_device.h"
#include "support/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sprite {
namespace {

using test::rowText;

// A key given by its code, kept apart from typed text in the key sequences below.
struct Key {
    KeyString string;
    operator const KeyString&() const { return string; }
};

Key ext(unsigned char scanCode) { return {keys::extended(scanCode)}; }
Key chr(unsigned char code) { return {keys::character(code)}; }

const Key kLeft = ext(keys::Left), kRight = ext(keys::Right), kHome = ext(keys::Home), kEnd = ext(keys::End),
          kWordLeft = ext(keys::CtrlLeft), kWordRight = ext(keys::CtrlRight), kDeleteToEnd = ext(keys::CtrlEnd),
          kIns = ext(keys::Insert), kDel = ext(keys::Delete), kUp = ext(keys::Up), kDown = ext(keys::Down),
          kBreak = ext(keys::CtrlBreak), kBackspace = chr(keys::Backspace), kTab = chr(keys::Tab),
          kEnter = chr(keys::Enter), kEsc = chr(keys::Esc), kLineFeed = chr(keys::LineFeed), kCtrlC = chr(keys::CtrlC);

// A key sequence written as text: each character a key of its own, with the keys
// without a character in between.
struct Keys {
    // One entry for each key press, in order. The frame tests rely on this, since they expect
    // exactly as many recorded frames as there are entries.
    std::vector<KeyString> list;
    // Returns the object itself so that calls chain: Keys()("abc")(kLeft, 2) holds five keys. A
    // chain begun on a temporary yields a reference to it, so it has to be copied into a Keys, or
    // used up, within the same full expression.
    Keys& operator()(std::string_view text)
    {
        for (char c : text)
            list.push_back(KeyString(1, c));
        return *this;
    }
    // A count of zero or less adds nothing.
    Keys& operator()(const Key& key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            list.push_back(key);
        return *this;
    }
};

// ---------------------------------------------------------------------------------------
// The editor alone

struct EditCase {
    const char* what;
    Keys keys;
    std::string line;
    // Counted from 0, and equal to the length of the line when the cursor stands behind the last
    // character.
    std::size_t cursor;
    bool insert;
    // Defaults to 0, so a row that leaves it out still asserts that none of its keys rings.
    int bells = 0;
};

TEST(LineInputEditor, EditingKeys)
{
    // Rows start in overwrite mode with an empty line. Tab goes to the next multiple of 8: after
    // "abc" it writes five blanks, from 3 to 8, and "d" leaves the cursor at 9. A hyphen parts
    // words and a digit does not: in "ab cd-ef" word right goes 0, 3, 6 and then 8, the end of the
    // line, while in "a1 b2" it goes from 0 to 3.
    const EditCase cases[] = {
        {"typing", Keys()("abc"), "abc", 3, false},
        {"overwrite", Keys()("abc")(kHome)("X"), "Xbc", 1, false},
        {"overwrite past the end extends", Keys()("ab")(kLeft)("XYZ"), "aXYZ", 4, false},
        {"insert", Keys()("abc")(kHome)(kIns)("XY"), "XYabc", 2, true},
        {"Ins twice", Keys()(kIns)(kIns)("a"), "a", 1, false},
        {"Ctrl+R is Ins", Keys()("abc")(kHome)(chr(keys::CtrlR))("X"), "Xabc", 1, true},
        {"Shift+Ins is Ins", Keys()("abc")(kHome)(ext(keys::ShiftInsert))("X"), "Xabc", 1, true},
        {"Ctrl+Shift+R is Ins", Keys()("abc")(kHome)(ext(keys::CtrlShiftR))("X"), "Xabc", 1, true},
        {"Backspace", Keys()("abc")(kLeft)(kBackspace), "ac", 1, false},
        {"Backspace at the start", Keys()("abc")(kHome)(kBackspace), "bc", 0, false},
        {"Backspace on nothing", Keys()(kBackspace), "", 0, false},
        {"Del", Keys()("abc")(kHome)(kDel), "bc", 0, false},
        {"Del at the end", Keys()("abc")(kDel), "abc", 3, false},
        {"Shift+Del is Del", Keys()("abc")(kHome)(ext(keys::ShiftDelete)), "bc", 0, false},
        {"Left at the start", Keys()("a")(kLeft, 3), "a", 0, false},
        {"Right inside", Keys()("abc")(kHome)(kRight), "abc", 1, false},
        {"Right at the end appends a blank", Keys()("ab")(kRight, 2), "ab  ", 4, false},
        {"Home, End", Keys()("abc")(kHome)(kEnd), "abc", 3, false},
        {"Ctrl+K, Ctrl+N", Keys()("abc")(chr(keys::CtrlK))("X")(chr(keys::CtrlN))("Y"), "XbcY", 4, false},
        {"Ctrl+], Ctrl+\\", Keys()("abc")(chr(keys::CtrlRightBracket), 2)(chr(keys::CtrlBackslash)), "abc", 2, false},
        {"word left", Keys()("ab cd-ef")(kWordLeft), "ab cd-ef", 6, false},
        {"word left twice", Keys()("ab cd-ef ")(kWordLeft, 2), "ab cd-ef ", 3, false},
        {"word left to the start", Keys()("ab cd")(kWordLeft, 3), "ab cd", 0, false},
        {"word right", Keys()("ab cd-ef")(kHome)(kWordRight), "ab cd-ef", 3, false},
        {"word right to the end", Keys()("ab cd-ef")(kHome)(kWordRight, 3), "ab cd-ef", 8, false},
        {"Ctrl+B, Ctrl+F", Keys()("a1 b2")(chr(keys::CtrlB))(chr(keys::CtrlB))(chr(keys::CtrlF)), "a1 b2", 3, false},
        {"Ctrl+End", Keys()("abcdef")(kHome)(kRight, 2)(kDeleteToEnd), "ab", 2, false},
        {"Ctrl+E", Keys()("abcdef")(kLeft)(chr(keys::CtrlE)), "abcde", 5, false},
        {"Ctrl+Shift+E is Ctrl+E", Keys()("abcdef")(kLeft)(ext(keys::CtrlShiftE)), "abcde", 5, false},
        {"Esc", Keys()("abc")(kLeft)(kEsc), "", 0, false},
        {"Ctrl+U", Keys()("abc")(chr(keys::CtrlU)), "", 0, false},
        {"Tab from the start", Keys()(kTab), "        ", 8, false},
        {"Tab to the next multiple of 8", Keys()("abc")(kTab)("d"), "abc     d", 9, false},
        {"Tab overwrites", Keys()("abcdefghij")(kHome)(kRight)(kTab), "a       ij", 8, false},
        {"Tab inserts", Keys()("ab")(kHome)(kIns)(kTab), "        ab", 8, true},
        {"line feed", Keys()("ab")(kLineFeed), "ab", 2, false},
        {"Up, Down and F1 ring", Keys()("ab")(kUp)(kDown)(ext(keys::F1)), "ab", 2, false, 3},
        {"the editor's Alt+C, Ctrl+Ins, zoom and Ctrl+Shift+Z ring",
         Keys()("ab")(ext(keys::AltC))(ext(keys::CtrlInsert))(ext(keys::CtrlKeypadPlus))(ext(keys::CtrlKeypadMinus))(
             ext(keys::CtrlShiftZ)),
         "ab", 2, false, 5},
        {"other control characters ring", Keys()("a")(chr(1))(chr(7))(chr(127))("b"), "ab", 2, false, 3},
        {"characters above 127 are stored", Keys()("a\x81\xDB"), "a\x81\xDB", 3, false},
    };
    for (const EditCase& c : cases) {
        // A new editor for each row, because a line or an insert flag left by one row would change
        // the result of the next.
        LineInput editor;
        int bells = 0;
        for (const KeyString& key : c.keys.list) {
            const auto effect = editor.handleKey(key);
            // No key in the table may end the editing, so Enter and the break keys have a test of
            // their own.
            EXPECT_EQ(effect.outcome, LineInput::Outcome::Editing) << c.what;
            bells += effect.bell ? 1 : 0;
        }
        EXPECT_EQ(editor.line(), c.line) << c.what;
        EXPECT_EQ(editor.cursor(), c.cursor) << c.what;
        EXPECT_EQ(editor.insertMode(), c.insert) << c.what;
        EXPECT_EQ(bells, c.bells) << c.what;
    }
}

TEST(LineInputEditor, WhichKeysTurnTheInsertFlagOff)
{
    struct Case {
        KeyString key;
        bool stillInserting;
    };
    const Case cases[] = {
        {kHome, false},
        {kEnd, false},
        {kLeft, false},
        {kRight, false},
        {kWordLeft, false},
        {kWordRight, false},
        {kDeleteToEnd, false},
        {kEsc, false},
        {kLineFeed, false},
        {chr(keys::CtrlK), false},
        {chr(keys::CtrlN), false},
        {chr(keys::CtrlB), false},
        {chr(keys::CtrlF), false},
        {chr(keys::CtrlE), false},
        {ext(keys::CtrlShiftE), false},
        {chr(keys::CtrlU), false},
        {chr(keys::CtrlRightBracket), false},
        {chr(keys::CtrlBackslash), false},
        {kEnter, false},
        {kCtrlC, false},
        {kBreak, false},
        {kBackspace, true},
        {kDel, true},
        {ext(keys::ShiftDelete), true},
        {kTab, true},
        {chr('x'), true},
        {kUp, true},
    };
    // Ins comes last because Left turns the flag off again. The cursor ends at 2 in "abcd", with
    // characters on both sides, so moving and deleting keys have something to work on in either
    // direction.
    Keys setUp;
    setUp("abcd")(kLeft, 2)(kIns);
    for (const Case& c : cases) {
        LineInput editor;
        for (const KeyString& key : setUp.list)
            editor.handleKey(key);
        // Without this check a row expecting false would pass even if Ins had done nothing.
        ASSERT_TRUE(editor.insertMode());
        editor.handleKey(c.key);
        // The key is reported as the number of its last byte, since many of these keys have no
        // printable character.
        EXPECT_EQ(editor.insertMode(), c.stillInserting) << "key " << static_cast<int>(c.key.back());
    }
}

TEST(LineInputEditor, EnterAndTheBreakEndTheEditing)
{
    for (const auto& [key, outcome] :
         {std::pair{kEnter, LineInput::Outcome::Entered}, std::pair{kCtrlC, LineInput::Outcome::Break},
          std::pair{kBreak, LineInput::Outcome::Break}}) {
        LineInput editor;
        // One character is typed first to show that the ending key neither adds to the line nor
        // clears it, for a break as well as for Enter.
        editor.handleKey(chr('a'));
        EXPECT_EQ(editor.handleKey(key).outcome, outcome);
        EXPECT_EQ(editor.line(), "a");
    }
}

TEST(LineInputEditor, TheLineHoldsAtMost255Characters)
{
    LineInput full;
    for (int i = 0; i < 255; ++i)
        ASSERT_FALSE(full.handleKey(chr('a')).bell);
    // The editor is taken by value, so each expectation below starts from the same state: 255
    // characters, cursor behind the last, overwrite mode.
    auto refused = [](LineInput editor, const Keys& keys) {
        int bells = 0;
        for (const KeyString& key : keys.list)
            bells += editor.handleKey(key).bell ? 1 : 0;
        return std::pair{editor.line(), bells};
    };
    const std::string all(255, 'a');
    EXPECT_EQ(refused(full, Keys()("b")), std::pair(all, 1));
    // Right at the end of the line appends a blank, so on a full line it is refused just like a
    // typed character.
    EXPECT_EQ(refused(full, Keys()(kRight)), std::pair(all, 1));
    EXPECT_EQ(refused(full, Keys()(kTab)), std::pair(all, 1));
    EXPECT_EQ(refused(full, Keys()(kHome)(kIns)("b")), std::pair(all, 1));
    // Overwriting does not lengthen the line.
    EXPECT_EQ(refused(full, Keys()(kHome)("b")), std::pair("b" + std::string(254, 'a'), 0));

    // A Tab near the limit writes the blanks that fit, then rings.
    LineInput nearly;
    // From 250 the next multiple of 8 is 256, which takes six blanks. Five fit, up to 255, and the
    // sixth rings.
    for (int i = 0; i < 250; ++i)
        nearly.handleKey(chr('a'));
    EXPECT_TRUE(nearly.handleKey(kTab).bell);
    EXPECT_EQ(nearly.line(), std::string(250, 'a') + "     ");
}

TEST(LineInputAnswer, TakenFromTheLine)
{
    struct Case {
        std::string line;
        // No value means the line is refused, which is different from an empty string, an accepted
        // answer with nothing in it.
        std::optional<std::string> answer;
    };
    const std::optional<std::string> refused;
    // Blanks, tabs and line feeds in front are skipped, but behind unquoted text only blanks are
    // dropped, so "ab\t" keeps its tab. A quote counts only as the first character of the answer;
    // it protects commas and blanks up to the closing quote or the end of the line. Behind a
    // closing quote only blanks may follow, and a comma outside quotes refuses the line.
    const Case cases[] = {
        {"  test.bas  ", "test.bas"},
        {"\"a, b\"", "a, b"},
        {"a,b", refused},
        {"x,", refused},
        {",", refused},
        {"\"ab\"c", refused},
        {"\"ab\"  ,", refused},
        {"\"ab\"  ", "ab"},
        {"\"ab", "ab"},
        {"  \"  a b  ", "  a b  "},
        {"   ", ""},
        {"", ""},
        {"\"\"", ""},
        {"a b", "a b"},
        {"ab\"c", "ab\"c"},
        {"\t\n ab", "ab"},
        {"ab\t", "ab\t"},
        {"Test.BAS", "Test.BAS"},
    };
    // The brackets in the message make leading and trailing blanks visible.
    for (const Case& c : cases)
        EXPECT_EQ(takeAnswer(c.line), c.answer) << "[" << c.line << "]";
}

// ---------------------------------------------------------------------------------------
// The line input on the screen

// Keeps the frame as it was at each wait of the program: the screen the user sees
// after each key, since every key of the script arrives at a wait of its own.
class RecordingDevice : public ScriptedDevice {
public:
    void waitForEvents(int timeoutMs) override
    {
        // The copy is taken before the base class goes on with the script, so frames[i] shows the
        // screen after i keys, and frames[0] shows the prompt with an empty line.
        if (console)
            frames.push_back(console->frame());
        ScriptedDevice::waitForEvents(timeoutMs);
    }
    // Not owned. While it is null nothing is recorded, as in the break test, which uses a device
    // of its own and checks only the final screen.
    const Console* console = nullptr;
    std::vector<Frame> frames;
};

class LineInputScreen : public ::testing::Test {
protected:
    void start(ScreenMode mode)
    {
        device.console = &console;
        console.setMode(mode);
    }
    // A background in which every pixel differs from its neighbours, so a cell that is
    // blanked, left stale or xor'd twice shows.
    void paintBackground()
    {
        const ModeGeometry& g = console.geometry();
        // The colour goes up by 7 for a step right and by 13 for a step down, modulo the number of
        // colours. With 16 colours the pixels at (0,0), (1,0) and (0,1) get 0, 7 and 13.
        for (int y = 0; y < g.heightPx; ++y)
            for (int x = 0; x < g.widthPx; ++x)
                console.setPixel(static_cast<float>(x), static_cast<float>(y),
                                 (x * 7 + y * 13) % (g.highestColour + 1));
    }
    // Must come before run, which does not return until a line is accepted, so the keys need an
    // Enter at the end.
    void script(const Keys& keys)
    {
        for (const KeyString& key : keys.list)
            device.type(key);
    }
    std::string run(std::string_view prompt) { return console.lineInput(prompt); }

    // Declared before the console, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    RecordingDevice device;
    Console console{device};
};

// After every key the screen is exactly: the background, the prompt and the line
// printed from the prompt's position, blanks over the cells that held characters no
// longer in the line, and the cursor xor'd into its cell.
TEST_F(LineInputScreen, EveryKeyLeavesTheScreenExact)
{
    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        SCOPED_TRACE(mode == ScreenMode::Screen13 ? "Screen13" : "Screen12");
        // Both modes share one device, so the frames are cleared and the bells counted from here.
        device.frames.clear();
        const int bellsBefore = device.bellCount();
        start(mode);
        paintBackground();
        const int columns = console.geometry().columns;
        // The six characters of the prompt end just before this column. With 40 columns the entry
        // starts at 28 and has 13 cells on row 5; the script makes it 20 characters long, so it
        // also wraps.
        const int startColumn = columns - 12;
        console.setTextColour(14);
        console.setTextPosition(5, startColumn - 6);
        const Frame background = console.frame();

        const Keys keys = Keys()("hello")(kLeft, 2)(kIns)("XY")(
            kBackspace)(kDel)(kHome)(kWordRight)(kEnd)(kRight)(kTab)("abcdefghijkl")(
            kUp)(kWordLeft)(kDeleteToEnd)(kEsc)("ab")(kHome)(kIns)("c")(kEnter);
        script(keys);
        EXPECT_EQ(run("Name: "), "cab");

        ASSERT_EQ(device.frames.size(), keys.list.size());
        LineInput model;
        // The greatest length so far. Cells up to there have lost their background and must stay
        // blank when the line shrinks: after Esc the line is empty, yet 20 blanks are expected.
        std::size_t longest = 0;
        for (std::size_t i = 0; i < keys.list.size(); ++i) {
            if (i > 0)
                model.handleKey(keys.list[i - 1]);
            longest = std::max(longest, model.line().size());

            // Built anew from the background for every frame, so the expected picture never
            // depends on an earlier update.
            TextScreen expected;
            expected.setMode(mode);
            expected.setTextColour(14);
            for (int y = 0; y < background.heightPx; ++y)
                for (int x = 0; x < background.widthPx; ++x)
                    expected.plot(x, y, background.at(x, y));
            expected.placeTextPosition(5, startColumn - 6);
            expected.print("Name: " + model.line() + std::string(longest - model.line().size(), ' '));
            // Counted from 0 at the left edge of row 5. With 40 columns and the cursor at 13 this
            // is 27 + 13 = 40, which gives row 6, column 1. The cursor covers the lower half of
            // the cell in insert mode and its two lowest pixel lines otherwise.
            const int cell = startColumn - 1 + static_cast<int>(model.cursor());
            const int height = console.geometry().cellHeightPx;
            expected.xorCell(5 + cell / columns, cell % columns + 1, model.insertMode() ? height / 2 : height - 2,
                             height - 1, 14);
            ASSERT_EQ(device.frames[i].pixels, expected.frame().pixels) << "after key " << i;
        }
        // Enter takes the cursor away and moves to the row below it.
        EXPECT_EQ(console.textRow(), 6);
        EXPECT_EQ(console.textColumn(), 1);
        // Up is the one key of the script that rings.
        EXPECT_EQ(device.bellCount() - bellsBefore, 1);
    }
}

TEST_F(LineInputScreen, AnswersAsTyped)
{
    start(ScreenMode::Screen13);
    struct Case {
        Keys keys;
        std::string answer;
    };
    const Case cases[] = {
        {Keys()("  test.bas  ")(kEnter), "test.bas"},
        {Keys()("\"a, b\"")(kEnter), "a, b"},
        {Keys()("     ")(kEnter), ""},
        {Keys()("myfi")(kEsc)(kEnter), ""},
        {Keys()("MyFile.Bas")(kEnter), "MyFile.Bas"},
    };
    for (const Case& c : cases) {
        // Puts the text position back on row 1, so each case must leave it on row 2 after Enter.
        console.clearScreen();
        script(c.keys);
        EXPECT_EQ(run("Filename: "), c.answer);
        EXPECT_EQ(console.textRow(), 2);
    }
}

TEST_F(LineInputScreen, RefusedLinesAskAgain)
{
    start(ScreenMode::Screen13);
    script(Keys()("a,b")(kEnter)("\"ab\"c")(kEnter)("x")(kEnter));
    EXPECT_EQ(run("? "), "x");
    // A refused line takes three rows: the entry, an empty row and the message. The prompts
    // therefore stand on rows 1, 4 and 7, and the last Enter leaves the position on row 8.
    EXPECT_EQ(rowText(console, 1), "? a,b");
    EXPECT_EQ(rowText(console, 2), "");
    EXPECT_EQ(rowText(console, 3), "Redo from start");
    EXPECT_EQ(rowText(console, 4), "? \"ab\"c");
    EXPECT_EQ(rowText(console, 6), "Redo from start");
    EXPECT_EQ(rowText(console, 7), "? x");
    EXPECT_EQ(console.textRow(), 8);
}

TEST_F(LineInputScreen, PromptAndEchoHaveNoFitTest)
{
    start(ScreenMode::Screen13);
    // Six cells remain on the row from column 35, so the ten characters of the prompt are split
    // after "Filena".
    console.setTextPosition(3, 35);
    script(Keys()("abc")(kEnter));
    EXPECT_EQ(run("Filename: "), "abc");
    // The prompt starts where the position was and wraps, instead of moving down first.
    EXPECT_EQ(rowText(console, 3).substr(34), "Filena");
    EXPECT_EQ(rowText(console, 4), "me: abc");
}

TEST_F(LineInputScreen, TheLongestEntry)
{
    start(ScreenMode::Screen13);
    // The lowest start at which 265 cells still fit without scrolling during the typing.
    console.setTextPosition(18, 1);
    script(Keys()(std::string(256, 'w'))(kEnter));
    EXPECT_EQ(run("Filename: "), std::string(255, 'w'));
    EXPECT_EQ(device.bellCount(), 1);
    // 10 + 255 cells fill rows 18 to 23 and 25 cells of row 24; the row below the cursor
    // is past the scroll region, so Enter scrolls once.
    EXPECT_EQ(rowText(console, 17), "Filename: " + std::string(30, 'w'));
    EXPECT_EQ(rowText(console, 22), std::string(40, 'w'));
    EXPECT_EQ(rowText(console, 23), std::string(25, 'w'));
    EXPECT_EQ(rowText(console, 24), "");
    EXPECT_EQ(console.textRow(), 24);
}

// A frame with the cursor taken out of the cell where it should be; a cursor anywhere
// else, or none, leaves a cell that reads back as "?".
Frame withoutCursor(Frame frame, int row, int column, int cellHeightPx, int firstRow, int colour)
{
    // Xor with the same colour undoes itself. Row and column count from 1: for row 24, cells 8
    // pixels high and firstRow 6, the pixel lines changed are 190 and 191. The frame is a copy, so
    // the recorded one is left alone.
    for (int y = firstRow; y < cellHeightPx; ++y)
        for (int x = 0; x < 8; ++x)
            frame.pixels[static_cast<std::size_t>(((row - 1) * cellHeightPx + y) * frame.widthPx + 8 * (column - 1) +
                                                  x)] ^= static_cast<std::uint8_t>(colour);
    return frame;
}

TEST_F(LineInputScreen, AnEntryThatWrapsAtTheBottomScrollsOnce)
{
    start(ScreenMode::Screen13);
    // Two marks around the entry: "top" disappears as soon as the screen scrolls, while row 25
    // lies outside the scroll region and must not change.
    console.setTextPosition(1, 1);
    console.printText("top");
    console.setTextPosition(25, 1);
    console.printText("last row");
    console.setTextPosition(24, 1);
    // ">" and 39 characters fill row 24; the cursor's cell after them needs a new row.
    const Keys keys = Keys()(std::string(39, 'a'))(kBackspace)("b")("cd")(kLeft, 3)(kBackspace)(kEsc)("z")(kEnter);
    script(keys);
    EXPECT_EQ(run(">"), "z");

    ASSERT_EQ(device.frames.size(), keys.list.size());
    LineInput model;
    for (std::size_t i = 0; i < keys.list.size(); ++i) {
        if (i > 0)
            model.handleKey(keys.list[i - 1]);
        // After 39 keys the prompt and the line fill 40 cells and the cursor needs the next row,
        // so the entry moves up to row 23. It stays there when the line gets shorter, and the "b"
        // that fills the row again must not scroll a second time.
        const int startRow = i >= 39 ? 23 : 24;
        const std::string shown = ">" + model.line();
        const int cell = 1 + static_cast<int>(model.cursor());
        const Frame frame = withoutCursor(device.frames[i], startRow + cell / 40, cell % 40 + 1, 8, 6, 15);
        auto trimmed = [](std::string text) {
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            return text;
        };
        EXPECT_EQ(rowText(frame, 8, startRow), trimmed(shown.substr(0, 40))) << "after key " << i;
        // Before the scroll the row below is row 25, which is not part of the entry and is checked
        // on its own.
        if (startRow < 24) {
            EXPECT_EQ(rowText(frame, 8, startRow + 1), trimmed(shown.size() > 40 ? shown.substr(40) : ""))
                << "after key " << i;
        }
        EXPECT_EQ(rowText(frame, 8, 1), i >= 39 ? "" : "top") << "after key " << i;
        EXPECT_EQ(rowText(frame, 8, 25), "last row") << "after key " << i;
    }
    EXPECT_EQ(rowText(console, 23), ">z");
    EXPECT_EQ(rowText(console, 24), "");
    EXPECT_EQ(console.textRow(), 24);
}

TEST_F(LineInputScreen, WrappedEntryTracksItsStartAcrossScrolls)
{
    start(ScreenMode::Screen13);
    console.setTextPosition(24, 1);
    // Of the 45 characters 39 remain after the six Backspaces, and "Y" makes 40. With the prompt
    // that is 41 cells, so "Y" alone stands on the second row.
    script(Keys()(std::string(45, 'a'))(kHome)("X")(kEnd)(kBackspace, 6)("Y")(kEnter));
    EXPECT_EQ(run(">"), "X" + std::string(38, 'a') + "Y");
    // The entry scrolled once to reach its second row and Enter once more below it.
    EXPECT_EQ(rowText(console, 22), ">X" + std::string(38, 'a'));
    EXPECT_EQ(rowText(console, 23), "Y");
    EXPECT_EQ(console.textRow(), 24);
    EXPECT_EQ(console.textColumn(), 1);
}

TEST_F(LineInputScreen, EnterMovesBelowTheCursorNotTheLine)
{
    start(ScreenMode::Screen13);
    console.setTextPosition(10, 1);
    // The entry fills row 10 and ten cells of row 11. Home takes the cursor back to row 10, so
    // Enter leaves the position on row 11, where the end of the entry still stands.
    script(Keys()(std::string(50, 'q'))(kHome)(kEnter));
    EXPECT_EQ(run(""), std::string(50, 'q'));
    EXPECT_EQ(console.textRow(), 11);
    EXPECT_EQ(rowText(console, 11), std::string(10, 'q'));
}

TEST_F(LineInputScreen, TheBreakPrintsBehindTheLine)
{
    for (const KeyString& breakKey : {kCtrlC, kBreak}) {
        RecordingDevice stopDevice;
        Console stopConsole(stopDevice);
        // Home puts the cursor on the "a", so a break text printed at the cursor instead of behind
        // the line would show. The "z" is queued together with the break key.
        stopDevice.type(chr('a')).type(chr('b')).type(chr('c')).type(kHome).typeAhead({breakKey, chr('z')});
        stopDevice.idle(3).type(chr('k'));
        const int status = runProgram(stopConsole, [&] {
            stopConsole.setMode(ScreenMode::Screen13);
            stopConsole.lineInput("Name: ");
            // Reached only if a break came back as an ordinary answer; it has to leave the
            // program's function without returning here.
            ADD_FAILURE() << "the line input returned";
        });
        EXPECT_NE(status, 0);
        // No cursor is left in the "a" cell, and the "z" typed with the break is gone.
        EXPECT_EQ(rowText(stopConsole, 1), "Name: abc*Break*");
        EXPECT_EQ(rowText(stopConsole, 2), "Hit any key to return to system");
        // The "k" must have been used to answer the closing message; a surviving "z" could have
        // answered it instead.
        EXPECT_TRUE(stopDevice.scriptDone());
    }
}

} // namespace
} // namespace sprite
