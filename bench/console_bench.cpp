// The console's drawing on its in-memory frame: a status-line-sized text, a whole row of
// text, and filled boxes of the sizes the program draws (the swatch and a whole screen).

#include "console/console.h"
#include "null_device.h"

#include <benchmark/benchmark.h>

namespace sprite {
namespace {

void printText(benchmark::State& state, ScreenMode mode, std::string_view text)
{
    NullDevice device;
    Console console(device);
    console.setMode(mode);
    int colour = 0;
    for (auto _ : state) {
        // A new colour each time, so every pixel really changes.
        console.setTextColour(1 + (colour++ % 14));
        console.setTextPosition(1, 1);
        console.printText(text);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK_CAPTURE(printText, statusLine13, ScreenMode::Screen13, "Color: 123 - Pos: 12 , 7 ");
BENCHMARK_CAPTURE(printText, statusLine12, ScreenMode::Screen12, "Color: 15 - Pos: 12 , 7 ");
BENCHMARK_CAPTURE(printText, fullRow13, ScreenMode::Screen13, std::string(40, 'x'));

void fillBox(benchmark::State& state, float right, float bottom)
{
    NullDevice device;
    Console console(device);
    console.setMode(ScreenMode::Screen12);
    int colour = 0;
    for (auto _ : state)
        console.fillBox(0, 0, right, bottom, colour++ & 15);
}
BENCHMARK_CAPTURE(fillBox, swatch6x6, 5.0f, 5.0f);
BENCHMARK_CAPTURE(fillBox, wholeScreen640x480, 639.0f, 479.0f);

} // namespace
} // namespace sprite
