#include "console/console.h"
#include "console/scripted_device.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the program prints (whole colour indices and sizes) and the awkward rest: long
// fractions, exponent forms and denormals, which take the slower exact path.
const std::vector<float>& sampleValues()
{
    static const std::vector<float> values = {0.0f,    5.0f,   15.0f,       55.0f,          255.0f,      1234567.0f,
                                              -12.0f,  0.5f,   2.0f / 3.0f, 123.456f,       12345678.0f, 1e-8f,
                                              3.4e38f, 1e-45f, 0.00001f,    99999.99609375f};
    return values;
}

void formatNumberMixed(benchmark::State& state)
{
    const std::vector<float>& values = sampleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sprite::formatNumber(values[i]));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(formatNumberMixed);

void formatNumberColourIndex(benchmark::State& state)
{
    float colour = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sprite::formatNumber(colour));
        colour = colour >= 255.0f ? 0.0f : colour + 1.0f;
    }
}
BENCHMARK(formatNumberColourIndex);

// One DATA line of the widest sprite: 55 colour values written to a real file through
// channel 1, as the exported file is written.
void writeDataLine(benchmark::State& state)
{
    std::string directory = (std::filesystem::temp_directory_path() / "number-form-bench-XXXXXX").string();
    if (mkdtemp(directory.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string path = directory + "/bench.bas";
    sprite::ScriptedDevice device;
    sprite::Console console(device);
    console.openOutputFile(path, 1);
    for (auto _ : state) {
        console.writeText(1, "DATA ", false);
        for (int x = 0; x < 55; ++x) {
            console.writeNumber(1, static_cast<float>((x * 37) % 256), false);
            if (x < 54)
                console.writeText(1, ",", false);
        }
        console.writeText(1, "", true);
    }
    console.closeFile(1);
    std::filesystem::remove_all(directory);
    state.SetItemsProcessed(state.iterations() * 55);
}
BENCHMARK(writeDataLine);

} // namespace
