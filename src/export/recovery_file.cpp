#include "export/recovery_file.h"

#include "console/file_errors.h"
#include "console/host/new_file.h"
#include "console/message_quoting.h"
#include "console/host/process.h"
#include "console/run_time_error.h"
#include "export/export_writer.h"

#include <cstdio>
#include <cstdlib>

namespace sprite {

namespace {

// More files than this in one second means something else is wrong.
constexpr int kMostAttempts = 100;

std::string joined(const std::string& directory, const std::string& name)
{
    return directory.empty() ? name : directory + "/" + name;
}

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

std::vector<std::string> recoveryDirectories(const char* xdgStateHome, const char* home)
{
    std::vector<std::string> directories{""};
    if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
        directories.push_back(std::string(xdgStateHome) + "/sprite-editor");
    else if (home != nullptr && home[0] == '/')
        directories.push_back(std::string(home) + "/.local/state/sprite-editor");
    return directories;
}

RecoveryOutcome writeRecoveryFile(ScreenMode mode, const Sprite& sprite, std::time_t now)
{
    const std::string bytes = ExportWriter(mode, sprite).text();
    std::tm localTime{};
    localtime_r(&now, &localTime);
    RecoveryOutcome outcome;
    for (const std::string& directory : recoveryDirectories(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"))) {
        if (!directory.empty() && host::makeDirectories(directory))
            continue;
        for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
            const std::string path = joined(directory, recoveryFileName(localTime, attempt));
            const host::Failure failure = host::writeNewFile(path, bytes);
            if (!failure) {
                if (directory.empty()) {
                    if (auto current = host::currentDirectory())
                        outcome.path = *current + "/" + path;
                    else
                        outcome.path = path;
                } else {
                    outcome.path = path;
                }
                return outcome;
            }
            if (*failure != host::HostError::AlreadyExists) {
                outcome.failure = runTimeErrorMessage(static_cast<int>(errorNumberFor(*failure, FileStep::Open)));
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
