#include "console/console.h"
#include "console/host/process.h"
#include "console/host/program_arguments.h"
#include "console/host/user_messages.h"
#include "console/sdl/sdl_device.h"
#include "flow/command_line.h"
#include "flow/recovery_guard.h"
#include "flow/run_sequence.h"
#include "flow/small_icon.h"
#include "flow/sprite_files.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

// The window's icon is the small mark of the desktop's icons, at the largest of their
// small sizes.
constexpr int kWindowIconPx = 48;

sprite::WindowIdentity windowIdentity()
{
    return {"Sprite Editor", kWindowIconPx, sprite::drawSmallIcon(kWindowIconPx)};
}

// Help and version go to standard output; a failure to write them is no success.
int printed(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int runWindow(const sprite::OpenedFiles* files)
{
    // The guard outlives the window, whose shutdown may wait on a display that no longer
    // answers.
    sprite::SpriteSnapshot snapshot;
    const sprite::RecoveryGuard guard(snapshot);
    const sprite::ModeGeometry first = sprite::geometryOf(files ? sprite::startModeFor(*files) : sprite::kStartMode);
    sprite::SdlDevice device(windowIdentity(), first.widthPx, first.heightPx);
    sprite::Console console(device);
    return files ? sprite::runSpriteEditor(console, *files, &snapshot) : sprite::runSpriteEditor(console, &snapshot);
}

} // namespace

int main(int argc, char** argv)
{
    using Action = sprite::CommandLine::Action;
    using sprite::host::MessageKind;
    sprite::host::keepRunningOnWriteFaults();
    sprite::host::connectStandardStreams();
    try {
        std::vector<std::string> arguments = sprite::host::programArguments(argc, argv);
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        const sprite::CommandLine command =
            sprite::parseCommandLine(static_cast<int>(arguments.size()), pointers.data());
        switch (command.action) {
        case Action::ShowHelp: return printed(sprite::usageText());
        case Action::ShowVersion: return printed(sprite::versionText());
        case Action::Refuse:
            sprite::host::tellUser(command.error + "\n" + std::string(sprite::kTryHelp), MessageKind::Refusal);
            return sprite::kExitWrongUse;
        case Action::Convert: return sprite::runConversion(command.conversion, std::cerr);
        case Action::OpenFiles: {
            // Read and checked before the window opens: a file that is no sprite opens none.
            const sprite::OpenResult read = sprite::openSpriteFiles(command.files, command.pictures);
            if (!read.refusal.empty()) {
                sprite::host::tellUser(read.refusal, MessageKind::Refusal);
                return sprite::kExitWrongUse;
            }
            return runWindow(&read.opened);
        }
        case Action::NewSprite: {
            const sprite::OpenedFiles blank = sprite::blankSprite(command.newSprite);
            return runWindow(&blank);
        }
        case Action::RunEditor: break;
        }
        return runWindow(nullptr);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "sprite-editor: out of memory\n");
        return 1;
    } catch (const std::exception& e) {
        sprite::host::tellUser(std::string("sprite-editor: ") + e.what(), MessageKind::Refusal);
        return 1;
    }
}
