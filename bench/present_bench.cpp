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

PixelTable rampPixels()
{
    const Palette palette = rampPalette();
    PixelTable table{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        table[i] =
            0xFF000000u | (std::uint32_t{palette[i].r} << 16) | (std::uint32_t{palette[i].g} << 8) | palette[i].b;
    return table;
}

// The work of one present before the window's surface goes to the display: every pixel
// of a 640 x 480 frame through the palette onto its square of the window, at the scale
// given (2 is the window on a 1280 x 1024 desktop, 1 a window as large as the frame).
void BM_DrawFrame640x480(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const Frame frame = patternFrame(640, 480);
    const PixelTable table = rampPixels();
    const int widthPx = 640 * scale;
    const int heightPx = 480 * scale;
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(widthPx * heightPx));
    for (auto _ : state) {
        drawFrameScaled(frame, table, PixelRect{0, 0, widthPx, heightPx}, surface.data(), widthPx * 4);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * widthPx * heightPx);
}
BENCHMARK(BM_DrawFrame640x480)->Arg(1)->Arg(2);

// The 320 x 200 mode full screen on a 1920 x 1080 display: scale 5.
void BM_DrawFrame320x200FullHd(benchmark::State& state)
{
    const Frame frame = patternFrame(320, 200);
    const PixelTable table = rampPixels();
    const PixelRect place = placeFrame(320, 200, 1920, 1080);
    std::vector<std::uint32_t> surface(1920 * 1080);
    for (auto _ : state) {
        drawFrameScaled(frame, table, place, surface.data(), 1920 * 4);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * place.widthPx * place.heightPx);
}
BENCHMARK(BM_DrawFrame320x200FullHd);

} // namespace
} // namespace sprite
