/*
 * Times the way of sprites into exported text or a PNG picture and back, all in memory with no
 * file touched. Each benchmark builds its sprites, and for the readers also the text or picture to
 * read, before its loop, so only the conversion itself is timed. The readers take what the
 * program's own writers produce, so a change to a writer also changes the input of the matching
 * reader.
 */
#include "editor/sprite_names.h"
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
    // Cells are numbered from 1, so both loops run up to and including the size.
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

// A game's worth of sprites in one file: 1,000 of 16 x 16 cells, named walk, walk2, ...
// as the editor names new ones, with cells of one to three digits.
sprite::SpriteSet thousandSprites()
{
    sprite::SpriteSet set;
    for (int n = 0; n < 1000; ++n) {
        // The cell values wrap at 256: in the first sprite cell (5, 7) is 185 + 77 = 262, stored
        // as 6, while cell (1, 1) is 48.
        sprite::Sprite sprite = sprite::Sprite::create(16, 16);
        for (int y = 1; y <= 16; ++y)
            for (int x = 1; x <= 16; ++x)
                sprite.setCell(static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>((x * 37 + y * 11 + n * 5) % 256));
        // The first name is given outright because back() needs a set that is not empty. Each
        // later name is worked out from the one before it.
        std::string name = set.empty() ? std::string("walk") : sprite::nextFreeName(set.back().name, set);
        set.push_back({std::move(name), std::move(sprite)});
    }
    return set;
}

void writeThousandSpriteSet(benchmark::State& state)
{
    const sprite::SpriteSet set = thousandSprites();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = sprite::ExportWriter(sprite::ScreenMode::Screen13, set).text();
        // Every pass writes the same set, so the size from the last pass stands for each of them
        // in the byte count below.
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(writeThousandSpriteSet)->Unit(benchmark::kMillisecond);

void readThousandSpriteSet(benchmark::State& state)
{
    const std::string file = sprite::ExportWriter(sprite::ScreenMode::Screen13, thousandSprites()).text();
    for (auto _ : state)
        benchmark::DoNotOptimize(sprite::readExportedSet(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(readThousandSpriteSet)->Unit(benchmark::kMillisecond);

void readLargestPicture(benchmark::State& state)
{
    const std::string picture = sprite::writePng(sprite::ScreenMode::Screen13, largestSprite());
    for (auto _ : state) {
        // std::get throws when the result holds no Picture, so a failed read cannot pass as a fast
        // one.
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
