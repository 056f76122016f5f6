#include "console/sdl/frame_conversion.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace sprite {
namespace {

Palette rampPalette()
{
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        palette[i] = Rgb{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v ^ 0x5A)};
    }
    return palette;
}

Frame patternFrame(int widthPx, int heightPx)
{
    Frame frame{widthPx, heightPx, std::vector<std::uint8_t>(static_cast<std::size_t>(widthPx * heightPx))};
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        frame.pixels[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 9));
    }
    return frame;
}

// The work of one present before the texture goes to the GPU: every index of a 640 x 480
// frame through the ready 32-bit palette into a texture's rows.
void BM_ConvertFrame640x480(benchmark::State& state)
{
    const Frame frame = patternFrame(640, 480);
    const ArgbPalette argb = toArgbPalette(rampPalette());
    const int pitchBytes = 640 * 4;
    std::vector<std::uint32_t> texture(640 * 480);
    for (auto _ : state) {
        convertFrameToArgb(frame, argb, texture.data(), pitchBytes);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 5);
}
BENCHMARK(BM_ConvertFrame640x480);

// Rebuilding the 32-bit palette, which happens only when the palette changes.
void BM_ToArgbPalette(benchmark::State& state)
{
    const Palette palette = rampPalette();
    for (auto _ : state) {
        benchmark::DoNotOptimize(toArgbPalette(palette));
    }
}
BENCHMARK(BM_ToArgbPalette);

} // namespace
} // namespace sprite
