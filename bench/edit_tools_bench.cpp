// Undo and the flood fill on the largest sprite (55 x 22 cells), each as one edit pass on
// the in-memory console: the clamps and the pass's drawing, the poll that takes the key,
// the change to the cells with every changed cell redrawn and its preview pixel, and the
// history's record. Every fill and every undo changes all 1,210 cells, the most one step
// can change.

#include "console/console.h"
#include "editor/editor_loop.h"
#include "editor/editor_screen.h"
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
    EditorSession session{ScreenMode::Screen13, GridSize{55, 22}};

    LargestSprite()
    {
        console.setMode(ScreenMode::Screen13);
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

void BM_FillOfTheLargestSprite(benchmark::State& benchState)
{
    LargestSprite s;
    float colour = 1;
    for (auto _ : benchState) {
        // The sprite is one colour throughout, so every fill reaches every cell.
        s.session.state.currentColour = colour;
        colour = colour == 1 ? 2 : 1;
        s.pass(keys::kFill);
    }
}

void BM_UndoOfAFillOfTheLargestSprite(benchmark::State& benchState)
{
    LargestSprite s;
    s.session.state.currentColour = 9;
    s.pass(keys::kFill);
    for (auto _ : benchState) {
        s.pass(keys::kUndo);
        benchState.PauseTiming();
        s.pass(keys::kRedo);
        benchState.ResumeTiming();
    }
}

BENCHMARK(BM_FillOfTheLargestSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoOfAFillOfTheLargestSprite)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sprite
