#include "editor_fixture.h"

#include "console/rounding.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Random mixes of paints, strokes, tools, changes to the set, moves between its sprites,
// undos and redos, from fixed seeds so that a failure repeats. The model is the list of
// the set's states after each step that changed it: an undo must go back one, a redo
// forward one, and a new step drops what was undone. The screen is checked against the
// current sprite's cells after every pass, and against a run that only painted the
// cells of the current sprite.

namespace sprite::test {
namespace {

using Kind = MouseEvent::Kind;
using Button = MouseEvent::Button;

// One user-level step. However many events it takes, the test expects at most one new state from
// it, so the editor has to record it as one undo step.
struct Action {
    std::string name;
    std::vector<InputEvent> input; // one edit pass each
    // Change only allows the cells to change: a fill with the colour already there or a click off
    // the grid may leave them alone. None demands that they stay as they are.
    enum class Effect { Change, Undo, Redo, None } effect = Effect::Change;
};

class Generator {
public:
    Generator(std::uint64_t seed, int width, int height, bool withSets, bool withTools)
        : m_random(seed)
        , m_width(width)
        , m_height(height)
        , m_withSets(withSets)
        , m_withTools(withTools)
    {
    }

    Action next()
    {
        int kind = pick(0, 9 + (m_withSets ? 3 : 0) + (m_withTools ? 6 : 0));
        if (kind >= 10 && !m_withSets)
            kind += 3;
        switch (kind) {
        case 0: return {"colour", {pick(0, 1) ? KeyString("}") : KeyString("]")}, Action::Effect::None};
        case 1: return {"arrows and space", {arrow(), arrow(), KeyString(" ")}};
        case 2: return click();
        case 3: return stroke();
        case 4: {
            const KeyString tools[] = {keys::kFill,      keys::kMirrorLeftRight, keys::kMirrorTopBottom, keys::kShiftUp,
                                       keys::kShiftDown, keys::kShiftLeft,       keys::kShiftRight};
            return {"tool", {tools[pick(0, 6)]}};
        }
        case 5:
        case 6: return {"undo", {keys::kUndo}, Action::Effect::Undo};
        case 7: return {"redo", {pick(0, 1) ? keys::kRedo : keys::kRedoShifted}, Action::Effect::Redo};
        case 8: {
            const MouseEvent press = mouse(Kind::Press, Button::Right);
            return {"right click",
                    {press, MouseEvent{Kind::Release, Button::Right, press.xPx, press.yPx}},
                    Action::Effect::None};
        }
        case 9: return {"wheel", {MouseEvent{pick(0, 1) ? Kind::WheelUp : Kind::WheelDown}}, Action::Effect::None};
        case 10:
            return {"other sprite", {pick(0, 1) ? keys::kNextSprite : keys::kPreviousSprite}, Action::Effect::None};
        case 11: {
            const KeyString changes[] = {keys::kNewSprite,       keys::kCopySprite,        keys::kRemoveSprite,
                                         keys::kMoveSpriteLater, keys::kMoveSpriteEarlier, keys::kCopySprite};
            return {"set", {changes[pick(0, 5)]}};
        }
        case 12: {
            const KeyString sizes[] = {keys::kWider, keys::kNarrower, keys::kTaller, keys::kShorter};
            return {"size", {sizes[pick(0, 3)]}};
        }
        case 13: return {"mark", {keys::kMark}, Action::Effect::None};
        case 14: {
            const KeyString shapes[] = {keys::kLine,    keys::kRectangle,     keys::kFilledRectangle,
                                        keys::kEllipse, keys::kFilledEllipse, keys::kCut,
                                        keys::kPaste,   keys::kSwapColour};
            return {"shape", {shapes[pick(0, 7)]}};
        }
        case 15: return {"copy", {keys::kCopy}, Action::Effect::None};
        case 16: {
            MouseEvent click = mouse(Kind::Press, pick(0, 1) ? Button::Middle : Button::Left);
            click.shift = click.button == Button::Left;
            return {"middle or shift click", {click, MouseEvent{Kind::Release, click.button, click.xPx, click.yPx}}};
        }
        case 17: {
            MouseEvent press = mouse(Kind::Press, Button::Left);
            press.ctrl = true;
            press.shift = pick(0, 1) == 1;
            Action a{"ctrl drag", {press}};
            for (int i = pick(0, 3); i > 0; --i)
                a.input.push_back(mouse(Kind::Move, Button::None));
            a.input.push_back(mouse(Kind::Release, Button::Left));
            return a;
        }
        default: {
            return {"right drag",
                    {mouse(Kind::Press, Button::Right), mouse(Kind::Move, Button::None),
                     mouse(Kind::Release, Button::Right)},
                    Action::Effect::None};
        }
        }
    }

private:
    // Both ends are included.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    KeyString arrow() { return keys::extended(std::array{keys::Up, keys::Down, keys::Left, keys::Right}[pick(0, 3)]); }
    // Anywhere on the grid, or now and then a little way off it.
    MouseEvent mouse(Kind kind, Button button)
    {
        // Braces evaluate their values from left to right, so x is drawn before y and a seed keeps
        // its sequence. For a width of 7, x runs from 10 to 65, while the insides of the cells lie
        // between 22 and 55.
        return {kind, button, pick(10, 30 + 5 * m_width), pick(10, 30 + 5 * m_height)};
    }
    Action click()
    {
        // Kept in a variable because a second call of mouse() would draw another place, and the
        // release must be where the press was.
        const MouseEvent press = mouse(Kind::Press, Button::Left);
        return {"click", {press, MouseEvent{Kind::Release, Button::Left, press.xPx, press.yPx}}};
    }
    Action stroke()
    {
        Action a{"stroke", {mouse(Kind::Press, Button::Left)}};
        // The count is drawn once, when the loop starts. With press and release a stroke takes 3
        // to 7 passes.
        for (int i = pick(1, 5); i > 0; --i)
            a.input.push_back(mouse(Kind::Move, Button::None));
        a.input.push_back(mouse(Kind::Release, Button::Left));
        return a;
    }

    std::mt19937_64 m_random;
    int m_width;
    int m_height;
    bool m_withSets;
    bool m_withTools;
};

// Every cell's inside that the view shows and its preview pixel, where the preview shows
// it, show the cell's colour.
::testing::AssertionResult screenShowsTheCells(const EditorFixture& f)
{
    const Sprite& s = f.session.sprite();
    const GridView& v = f.session.view.grid;
    const PreviewWindow& p = f.session.view.preview;
    for (int y = 1; y <= toInteger(s.height); ++y)
        for (int x = 1; x <= toInteger(s.width); ++x) {
            const int colour = toInteger(s.cell(static_cast<float>(x), static_cast<float>(y)));
            if (v.shows(x, y))
                for (int py = v.cellTopPx(y) + 1; py < v.cellBottomPx(y); ++py)
                    for (int px = v.cellLeftPx(x) + 1; px < v.cellRightPx(x); ++px)
                        if (f.pixel(px, py) != colour)
                            return ::testing::AssertionFailure()
                                   << "cell " << x << ", " << y << " shows " << f.pixel(px, py) << " at (" << px << ", "
                                   << py << "), holds " << colour;
            const int px = 236 + x - p.firstX, py = 169 + y - p.firstY;
            if (x >= p.firstX && x < p.firstX + p.columns && y >= p.firstY && y < p.firstY + p.rows &&
                f.pixel(px, py) != colour)
                return ::testing::AssertionFailure()
                       << "preview of cell " << x << ", " << y << " shows " << f.pixel(px, py) << ", holds " << colour;
        }
    return ::testing::AssertionSuccess();
}

// The grid, lines and cursor box included, and the preview equal those of an editor
// that painted only these cells and has its cursor where this one has it.
::testing::AssertionResult sameGridAsPaintedOnly(const EditorFixture& f, ScreenMode mode)
{
    EditorFixture painted;
    const Sprite& s = f.session.sprite();
    painted.begin(mode, s.width, s.height);
    setUpEditor(painted.console, painted.session);
    // Through the same view: a sprite larger than the grid shows the part this one shows.
    painted.session.view.grid = f.session.view.grid;
    painted.session.view.preview = f.session.view.preview;
    paintCells(painted.console, painted.session, s);
    drawGrid(painted.console, painted.session);
    painted.session.state = f.session.state;
    painted.idlePass();
    const auto compare = [&](int left, int top, int right, int bottom) -> ::testing::AssertionResult {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (f.pixel(x, y) != painted.pixel(x, y))
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << f.pixel(x, y)
                                                         << ", painted only " << painted.pixel(x, y);
        return ::testing::AssertionSuccess();
    };
    // As far as the largest sprite's grid and preview reach, so that nothing is left of
    // a larger sprite shown before.
    if (auto grid = compare(20, 20, 22 + 5 * kMaxSpriteWidth + 3, 22 + 5 * kMaxSpriteHeight + 3); !grid)
        return grid;
    return compare(235, 168, 236 + kMaxSpriteWidth, 169 + kMaxSpriteHeight);
}

void retraceRandomEdits(bool withSets, bool withTools = false)
{
    struct Size {
        ScreenMode mode;
        int width, height;
    };
    const Size sizes[] = {{ScreenMode::Screen13, 7, 5},
                          {ScreenMode::Screen12, 4, 6},
                          {ScreenMode::Screen13, 55, 22},
                          {ScreenMode::Screen12, 2, 2}};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const Size& size = sizes[seed % std::size(sizes)];
        EditorFixture f;
        f.start(size.mode, static_cast<float>(size.width), static_cast<float>(size.height));
        Generator generator(seed, size.width, size.height, withSets, withTools);
        std::vector<SpriteSet> states{f.session.set};
        std::size_t at = 0;
        std::ostringstream done;
        for (int step = 0; step < 60; ++step) {
            const Action action = generator.next();
            done << action.name << "; ";
            SCOPED_TRACE("seed " + std::to_string(seed) + " after " + done.str());
            // As the next pass's clamps leave it.
            EditorState before = f.session.state;
            clampEditorState(before, f.session.sprite(), f.session.maxColour());
            for (const InputEvent& input : action.input) {
                f.device.inputAhead({input});
                editPass(f.console, f.session);
                ASSERT_TRUE(screenShowsTheCells(f));
            }
            const SpriteSet& now = f.session.set;
            switch (action.effect) {
            case Action::Effect::Undo: at = at > 0 ? at - 1 : 0; break;
            case Action::Effect::Redo: at = at + 1 < states.size() ? at + 1 : at; break;
            case Action::Effect::None: break;
            case Action::Effect::Change:
                if (now != states[at]) {
                    states.resize(at + 1);
                    states.push_back(now);
                    ++at;
                }
                break;
            }
            ASSERT_EQ(now, states[at]);
            if (action.effect == Action::Effect::Undo || action.effect == Action::Effect::Redo) {
                EXPECT_EQ(f.session.state.currentColour, before.currentColour);
                EXPECT_EQ(f.session.state.cursorCellX, before.cursorCellX);
                EXPECT_EQ(f.session.state.cursorCellY, before.cursorCellY);
            }
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + " after " + done.str());
        // Ctrl+B on another cell than the mark's takes the mark to the cursor; on its cell
        // it clears it, and nothing of it stays on the grid.
        for (int i = 0; i < 2 && f.session.mark; ++i)
            f.pass(keys::kMark);
        f.idlePass();
        ASSERT_TRUE(sameGridAsPaintedOnly(f, size.mode)) << "after the last step";
        const SpriteSet last = states.back();
        while (f.session.history.canUndo())
            f.pass(keys::kUndo);
        f.idlePass();
        EXPECT_EQ(f.session.set, states.front());
        EXPECT_TRUE(sameGridAsPaintedOnly(f, size.mode)) << "with everything undone";
        while (f.session.history.canRedo())
            f.pass(keys::kRedo);
        f.idlePass();
        EXPECT_EQ(f.session.set, last);
        EXPECT_TRUE(sameGridAsPaintedOnly(f, size.mode)) << "with everything redone";
    }
}

TEST(EditPropertyTest, UndoAndRedoRetraceEveryMixOfEditsOnTheScreenAndInTheCells) { retraceRandomEdits(false); }

TEST(EditPropertyTest, UndoAndRedoRetraceEveryMixOfEditsAndChangesToTheSet) { retraceRandomEdits(true); }

TEST(EditPropertyTest, UndoAndRedoRetraceShapesPastesSwapsAndTheMouseGestures) { retraceRandomEdits(true, true); }

} // namespace
} // namespace sprite::test
