// The program in a web page: the page's canvas device, the save folder that the browser
// keeps, and one run after another, each from the mode menu or with the files the page
// opened, as one set.
#include "console/console.h"
#include "console/message_quoting.h"
#include "console/web/web_device.h"
#include "flow/command_line.h"
#include "flow/run_sequence.h"
#include "flow/sprite_files.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

// The page side of the host (console/host/web/files_library.js).
extern "C" {
void sprite_web_mount_files();
void sprite_web_program_runs(int runs);
void sprite_web_next_start(char* paths, int size);
}

namespace {

// The files the page opened, a path a line, opened as sprite-editor FILE... opens them.
int runOnce(sprite::WebDevice& device, std::string_view paths)
{
    if (paths.empty()) {
        sprite::Console console(device);
        return sprite::runSpriteEditor(console);
    }
    std::vector<sprite::SpriteFileName> files;
    for (std::size_t at = 0; at <= paths.size();) {
        const std::size_t end = std::min(paths.find('\n', at), paths.size());
        sprite::SpriteFileName file{std::string(paths.substr(at, end - at)), sprite::FileKind::Basic};
        at = end + 1;
        if (!sprite::fileKindOf(file.name, file.kind)) {
            std::fprintf(stderr, "sprite-editor: %s: only .bas and .png files open\n",
                         sprite::quotedForMessage(file.name, sprite::Quotes::IfNeeded).c_str());
            return sprite::kExitWrongUse;
        }
        files.push_back(std::move(file));
    }
    const sprite::OpenResult read = sprite::openSpriteFiles(files);
    if (!read.refusal.empty()) {
        std::fprintf(stderr, "%s\n", read.refusal.c_str());
        return sprite::kExitWrongUse;
    }
    sprite::Console console(device);
    return sprite::runSpriteEditor(console, read.opened);
}

} // namespace

int main()
{
    sprite_web_mount_files();
    sprite::WebDevice device;
    std::string paths;
    for (;;) {
        sprite_web_program_runs(1);
        try {
            runOnce(device, paths);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sprite-editor: %s\n", e.what());
        }
        sprite_web_program_runs(0);
        // Room for the paths of many files at once.
        std::vector<char> next(1 << 16);
        sprite_web_next_start(next.data(), static_cast<int>(next.size()));
        paths = next.data();
    }
}
