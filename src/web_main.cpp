// The program in a web page: the page's canvas device, the save folder that the browser
// keeps, and one run after another, each from the mode menu or with a file the page
// opened.
#include "console/console.h"
#include "console/web/web_device.h"
#include "flow/command_line.h"
#include "flow/run_sequence.h"
#include "flow/sprite_files.h"

#include <cstdio>
#include <exception>
#include <string>

// The page side of the host (console/host/web/files_library.js).
extern "C" {
void sprite_web_mount_files();
void sprite_web_program_runs(int runs);
void sprite_web_next_start(char* path, int size);
}

namespace {

int runOnce(sprite::WebDevice& device, const std::string& path)
{
    if (path.empty()) {
        sprite::Console console(device);
        return sprite::runSpriteEditor(console);
    }
    sprite::FileKind kind{};
    if (!sprite::fileKindOf(path, kind)) {
        std::fprintf(stderr, "sprite-editor: %s: only .bas and .png files open\n", path.c_str());
        return sprite::kExitWrongUse;
    }
    const sprite::LoadResult loaded = sprite::loadSpriteFile(path, kind);
    if (!loaded.refusal.empty()) {
        std::fprintf(stderr, "%s\n", loaded.refusal.c_str());
        return sprite::kExitWrongUse;
    }
    sprite::Console console(device);
    return sprite::runSpriteEditor(console, loaded.file);
}

} // namespace

int main()
{
    sprite_web_mount_files();
    sprite::WebDevice device;
    std::string path;
    for (;;) {
        sprite_web_program_runs(1);
        try {
            runOnce(device, path);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sprite-editor: %s\n", e.what());
        }
        sprite_web_program_runs(0);
        char next[4096];
        sprite_web_next_start(next, sizeof next);
        path = next;
    }
}
