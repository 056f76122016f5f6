#include "export/recovery_file.h"

#include "console/file_errors.h"
#include "console/host/clock.h"
#include "console/host/paths.h"
#include "console/message_quoting.h"
#include "console/host/process.h"
#include "console/host/replace_file.h"
#include "console/run_time_error.h"
#include "export/export_writer.h"

#include <cstdio>

namespace sprite {

namespace {

// More files than this in one second means something else is wrong.
constexpr int kMostAttempts = 100;

} // namespace

std::string recoveryFileName(const std::tm& localTime, int attempt)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
    std::string name = std::string("sprite-recovered-") + stamp;
    if (attempt > 1)
        name += "-" + std::to_string(attempt);
    return name + ".bas";
}

std::vector<std::string> recoveryDirectories()
{
    std::vector<std::string> directories{""};
    if (auto state = host::stateDirectory(kStateFolderName))
        directories.push_back(std::move(*state));
    return directories;
}

RecoveryOutcome writeRecoveryFile(ScreenMode mode, const Sprite& sprite, std::time_t now)
{
    const std::string bytes = ExportWriter(mode, sprite).text();
    const std::tm localTime = host::localTime(now);
    RecoveryOutcome outcome;
    for (const std::string& directory : recoveryDirectories()) {
        if (!directory.empty() && host::makeDirectories(directory))
            continue;
        for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
            const std::string path = host::joinPath(directory, recoveryFileName(localTime, attempt));
            const auto failure = host::replaceFile(path, bytes, host::IfExists::Refuse);
            if (!failure) {
                if (directory.empty()) {
                    if (auto current = host::currentDirectory())
                        outcome.path = host::joinPath(*current, path);
                    else
                        outcome.path = path;
                } else {
                    outcome.path = path;
                }
                return outcome;
            }
            if (failure->error != host::HostError::AlreadyExists) {
                outcome.failure = runTimeErrorMessage(static_cast<int>(errorNumberFor(failure->error, FileStep::Open)));
                break;
            }
        }
    }
    if (outcome.failure.empty())
        outcome.failure = "no place would take a new file";
    return outcome;
}

void keepUnsavedSprite(ScreenMode mode, const Sprite& sprite)
{
    const RecoveryOutcome outcome = writeRecoveryFile(mode, sprite, std::time(nullptr));
    if (outcome.path)
        std::fprintf(stderr, "sprite-editor: the sprite had changes that no save had written; they are in %s\n",
                     quotedForMessage(*outcome.path, Quotes::IfNeeded).c_str());
    else
        std::fprintf(stderr,
                     "sprite-editor: the sprite had changes that no save had written, and they could not be kept: %s\n",
                     outcome.failure.c_str());
}

} // namespace sprite
