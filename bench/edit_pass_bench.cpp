// One idle edit pass on the in-memory console: the clamps, the status line, cursor box,
// palette marker and swatch, one poll that finds no key, and the prompt row blank.
//
// The device's wait returns at once, so the figure is the drawing and polling work of a
// pass alone; in the program an idle poll also sleeps for host events, which is what
// keeps an idle editor's processor use low.

#include "console/console.h"
#include "editor/editor_loop.h"
#include "editor/editor_screen.h"
#include "null_device.h"

#include <benchmark/benchmark.h>

namespace sprite {
namespace {

void idleEditPass(benchmark::State& benchState, ScreenMode mode)
{
    NullDevice device;
    Console console(device);
    console.setMode(ScreenMode::Screen13);
    console.setMode(mode);
    EditorSession session(mode, GridSize{55, 22});
    setUpEditor(console, session);
    drawGrid(console, session);
    session.state.currentColour = 123;
    for (auto _ : benchState)
        benchmark::DoNotOptimize(editPass(console, session));
}

void BM_IdleEditPassScreen13(benchmark::State& state) { idleEditPass(state, ScreenMode::Screen13); }
void BM_IdleEditPassScreen12(benchmark::State& state) { idleEditPass(state, ScreenMode::Screen12); }

BENCHMARK(BM_IdleEditPassScreen13);
BENCHMARK(BM_IdleEditPassScreen12);

} // namespace
} // namespace sprite
