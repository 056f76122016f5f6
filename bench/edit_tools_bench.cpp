// Undo and the flood fill on the largest sprite of the chooser (55 x 22 cells) and on
// that of the larger screen (640 x 480), each as one edit pass on the in-memory console:
// the clamps and the pass's drawing, the poll that takes the key, the change to the cells
// with every changed cell that the view and the preview show redrawn, and the history's
// record. Every fill and every undo changes every cell of the sprite.

#include "console/console.h"
#include "editor/editor_loop.h"
#include "editor/editor_screen.h"
#include "editor/grid_view.h"
#include "null_device.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace sprite {
namespace {

// The null device, but each look for events finds the one key it was given.
class KeyDevice : public NullDevice {
public:
    KeyString next;
    HostEvents takeEvents() override
    {
        HostEvents events;
        if (!next.empty())
            events.input.emplace_back(std::exchange(next, KeyString{}));
        return events;
    }
};

struct LargestSprite {
    KeyDevice device;
    Console console{device};
    EditorSession session;

    explicit LargestSprite(ScreenMode mode = ScreenMode::Screen13, GridSize size = {55, 22})
        : session(mode, size)
    {
        console.setMode(mode);
        setUpEditor(console, session);
        drawGrid(console, session);
        session.state.cursorCellX = 28;
        session.state.cursorCellY = 11;
        session.state.cursorPixelX = 5 * 27;
        session.state.cursorPixelY = 5 * 10;
    }
    void pass(const KeyString& key)
    {
        device.next = key;
        benchmark::DoNotOptimize(editPass(console, session));
    }
};

void fillAgainAndAgain(LargestSprite& s, benchmark::State& benchState)
{
    float colour = 1;
    for (auto _ : benchState) {
        // The sprite is one colour throughout, so every fill reaches every cell.
        s.session.state.currentColour = colour;
        colour = colour == 1 ? 2 : 1;
        s.pass(keys::kFill);
    }
}

void undoAgainAndAgain(LargestSprite& s, benchmark::State& benchState)
{
    s.session.state.currentColour = 9;
    s.pass(keys::kFill);
    for (auto _ : benchState) {
        s.pass(keys::kUndo);
        benchState.PauseTiming();
        s.pass(keys::kRedo);
        benchState.ResumeTiming();
    }
}

void BM_FillOfTheLargestSprite(benchmark::State& benchState)
{
    LargestSprite s;
    fillAgainAndAgain(s, benchState);
}

void BM_UndoOfAFillOfTheLargestSprite(benchmark::State& benchState)
{
    LargestSprite s;
    undoAgainAndAgain(s, benchState);
}

void BM_FillOfA640x480Sprite(benchmark::State& benchState)
{
    LargestSprite s(ScreenMode::Screen12, {640, 480});
    fillAgainAndAgain(s, benchState);
}

void BM_UndoOfAFillOfA640x480Sprite(benchmark::State& benchState)
{
    LargestSprite s(ScreenMode::Screen12, {640, 480});
    undoAgainAndAgain(s, benchState);
}

// A key that takes the cursor past the view's edge: the view moves by half, and the grid
// and the preview are drawn anew.
void BM_ViewMoveOnA640x480Sprite(benchmark::State& benchState)
{
    LargestSprite s(ScreenMode::Screen12, {640, 480});
    s.session.state.currentColour = 9;
    s.pass(keys::kFill);
    bool right = true;
    for (auto _ : benchState) {
        benchState.PauseTiming();
        const GridView& v = s.session.view.grid;
        if (right ? v.lastX() >= 640 : v.firstX <= 1)
            right = !right;
        const int to = right ? v.lastX() : v.firstX;
        s.session.state.cursorCellX = static_cast<float>(to);
        s.session.state.cursorPixelX = 5.0f * static_cast<float>(to - 1);
        benchState.ResumeTiming();
        s.pass(right ? keys::kRight : keys::kLeft);
        s.pass("");
    }
}

// Out to 1 pixel a cell and in to 16, each step a whole redraw.
void BM_ZoomStepOnA640x480Sprite(benchmark::State& benchState)
{
    LargestSprite s(ScreenMode::Screen12, {640, 480});
    s.session.state.currentColour = 9;
    s.pass(keys::kFill);
    int steps = 0;
    for (auto _ : benchState)
        s.pass(steps++ % 12 < 6 ? keys::kZoomOut : keys::kZoomIn);
}

BENCHMARK(BM_FillOfTheLargestSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoOfAFillOfTheLargestSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillOfA640x480Sprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoOfAFillOfA640x480Sprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewMoveOnA640x480Sprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomStepOnA640x480Sprite)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sprite
