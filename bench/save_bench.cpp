// One quick save of the largest sprite, as the user makes it: "s", the name typed at the
// prompt, the exported file written in place of the one the last pass wrote. The file
// goes to a directory of its own under the system's temporary directory.

#include "console/console.h"
#include "editor/editor_loop.h"
#include "editor/editor_screen.h"
#include "flow/save_dialogs.h"
#include "null_device.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace sprite {
namespace {

// The null device, but each wait delivers the keys of one typed name at once.
class TypingDevice : public NullDevice {
public:
    std::string typed;
    HostEvents takeEvents() override
    {
        HostEvents events;
        for (char c : typed)
            events.input.emplace_back(keys::character(c));
        typed.clear();
        return events;
    }
};

void quickSaveLargestSprite(benchmark::State& benchState)
{
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("sprite-editor-save-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    {
        TypingDevice device;
        Console console(device);
        console.setMode(ScreenMode::Screen13);
        EditorSession session(ScreenMode::Screen13, GridSize{55, 22});
        for (float& cell : session.sprite().cells)
            cell = 255;
        setUpEditor(console, session);
        SpriteSaveDialogs dialogs(console, session);
        for (auto _ : benchState) {
            device.typed = "bench.bas\r";
            benchmark::DoNotOptimize(dialogs.quickSave());
        }
    }
    std::filesystem::current_path(start);
    std::filesystem::remove_all(directory);
}

BENCHMARK(quickSaveLargestSprite);

} // namespace
} // namespace sprite
