/*
 * Times the largest sprite through its two file forms: parsing the exported text, turning a PNG
 * back into a sprite, and encoding the PNG. Each benchmark builds its input before the timed loop,
 * so making the sprite and the bytes to be read stays out of the figures.
 */
#include "export/export_reader.h"
#include "export/export_writer.h"
#include "export/png_picture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The largest sprite file there is: 55 x 22 cells, every one 255.
sprite::Sprite largestSprite()
{
    sprite::Sprite sprite = sprite::Sprite::create(55, 22);
    // Cells count from 1 in both directions. The float counters hold these whole numbers exactly,
    // so the last cell set is (55, 22).
    for (float y = 1; y <= 22; ++y)
        for (float x = 1; x <= 55; ++x)
            sprite.setCell(x, y, 255);
    return sprite;
}

void readLargestSpriteFile(benchmark::State& state)
{
    const std::string file = sprite::ExportWriter(sprite::ScreenMode::Screen13, largestSprite()).text();
    for (auto _ : state)
        benchmark::DoNotOptimize(sprite::readExportedFile(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(readLargestSpriteFile);

void readLargestPicture(benchmark::State& state)
{
    const std::string picture = sprite::writePng(sprite::ScreenMode::Screen13, largestSprite());
    for (auto _ : state) {
        // Should the read yield something other than a Picture, std::get throws, so a failed
        // decode cannot pass for a fast one.
        const sprite::PictureResult read = sprite::readPng(picture);
        benchmark::DoNotOptimize(
            sprite::spriteFromPicture(std::get<sprite::Picture>(read), sprite::ScreenMode::Screen13));
    }
}
BENCHMARK(readLargestPicture);

void writeLargestPicture(benchmark::State& state)
{
    const sprite::Sprite sprite = largestSprite();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sprite::writePng(sprite::ScreenMode::Screen13, sprite, static_cast<int>(state.range(0))));
}
BENCHMARK(writeLargestPicture)->Arg(1)->Arg(64);

} // namespace
