/*
 * Saves a sprite set with unsaved changes as a new .bas file and tells the user what became of it.
 * keepUnsavedSprite calls writeRecoveryFile, which makes the export text once and offers it to
 * three places in turn, each through writeIn. The first place that takes the file ends the search,
 * and each one that fails leaves a refusal in the outcome. The outcome also carries the file's
 * name and text, so the message can hold the sprite itself when its path is empty.
 */
#include "export/recovery_file.h"

#include "console/host/clock.h"
#include "console/host/paths.h"
#include "console/host/private_folder.h"
#include "console/host/process.h"
#include "console/host/replace_file.h"
#include "console/host/user_messages.h"
#include "console/message_quoting.h"
#include "export/export_writer.h"

namespace sprite {

namespace {

// More files than this in one second means something else is wrong.
constexpr int kMostAttempts = 100;

// The first free name of the moment in the directory gets the bytes; the path written,
// or why the directory took none.
host::Result<std::string> writeIn(const std::string& directory, const std::tm& localTime, const std::string& bytes)
{
    // Only a name already taken leads to another attempt. The number goes into the name from the
    // second one on, so the order of attempts is the order of the suffixes.
    for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
        std::string path = host::joinPath(directory, recoveryFileName(localTime, attempt));
        // Refuse makes an existing file a failure instead of overwriting it, so an earlier
        // recovery file of the same second is kept.
        const auto failure = host::replaceFile(path, bytes, host::IfExists::Refuse);
        if (!failure)
            return path;
        // Another number in the name would not cure any other error, so it goes back at once and
        // the caller turns to its next place.
        if (failure->error != host::HostError::AlreadyExists)
            return failure->error;
    }
    return host::HostError::AlreadyExists;
}

} // namespace

std::string recoveryFileName(const std::tm& localTime, int attempt)
{
    // The stamp of a four-digit year takes 15 characters and the terminating null, so 32 leaves
    // room to spare.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
    std::string name = std::string("sprite-recovered-") + stamp;
    if (attempt > 1)
        name += "-" + std::to_string(attempt);
    return name + ".bas";
}

RecoveryOutcome writeRecoveryFile(ScreenMode mode, const SpriteSet& set, std::time_t now)
{
    RecoveryOutcome outcome;
    outcome.bytes = ExportWriter(mode, set).text();
    const std::tm localTime = host::localTime(now);
    // This is the name without a suffix, for the message when no place took the file. A file that
    // was written may have a number in its name, and only the path tells that one.
    outcome.name = recoveryFileName(localTime, 1);
    const auto refused = [&](const std::string& path, host::HostError error) {
        outcome.refusals.push_back({quotedForMessage(path, Quotes::IfNeeded), std::string(host::describe(error))});
    };

    // The directory's name serves only the path shown and the refusal. The write itself uses a
    // bare file name, so it is tried even when the current directory cannot be named.
    auto current = host::currentDirectory();
    if (auto path = writeIn("", localTime, outcome.bytes)) {
        outcome.path = current ? host::joinPath(*current, *path) : *path;
        return outcome;
    } else if (current) {
        refused(*current, path.error());
    } else {
        outcome.refusals.push_back(
            {"the folder the program was started from", std::string(host::describe(path.error()))});
    }

    if (auto state = host::stateDirectory(kStateFolderName)) {
        // The state folder may not exist yet, so it is made first; a failure here is a refusal of
        // this place alone, and the search goes on.
        if (const host::Failure made = host::makeDirectories(*state)) {
            refused(*state, *made);
        } else if (auto path = writeIn(*state, localTime, outcome.bytes)) {
            outcome.path = std::move(*path);
            return outcome;
        } else {
            refused(*state, path.error());
        }
    } else {
        outcome.refusals.push_back({"the state folder", "neither XDG_STATE_HOME nor HOME names one"});
    }

    // A folder of its own, made afresh, so that nobody else can have put anything where
    // the file goes.
    if (auto folder = host::makePrivateTemporaryFolder(kStateFolderName)) {
        if (auto path = writeIn(*folder, localTime, outcome.bytes)) {
            outcome.path = std::move(*path);
            return outcome;
        } else {
            refused(*folder, path.error());
        }
    } else {
        // The folder that could not be made has no name to show, so the refusal names the system's
        // temporary folder in its stead.
        refused(host::systemTemporaryFolder(), folder.error());
    }
    return outcome;
}

void keepUnsavedSprite(ScreenMode mode, const SpriteSet& set, bool userMayWait)
{
    const RecoveryOutcome outcome = writeRecoveryFile(mode, set, std::time(nullptr));
    std::string message;
    for (const RecoveryOutcome::Refusal& refusal : outcome.refusals)
        message += "sprite-editor: no recovery file in " + refusal.place + ": " + refusal.reason + "\n";
    if (outcome.path) {
        message += "sprite-editor: the sprite had changes that no save had written; they are in " +
                   quotedForMessage(*outcome.path, Quotes::IfNeeded) + "\n";
    } else {
        // The last place left is the terminal (or the journal that keeps standard error):
        // the file's text itself, between two lines that say where it starts and ends.
        message += "sprite-editor: the sprite had changes that no save had written, and no place would take "
                   "them; here they are, as " +
                   outcome.name + " would hold them:\n";
        message += "-----BEGIN " + outcome.name + "-----\n";
        message += outcome.bytes;
        message += "-----END " + outcome.name + "-----\n";
    }
    // Both branches above end in a line feed, so the message is never empty here and only that
    // line feed is dropped.
    message.pop_back();
    // The session's end comes first: when the user may not wait, the message is Unattended whether
    // or not a file was written.
    const host::MessageKind kind = !userMayWait   ? host::MessageKind::Unattended
                                   : outcome.path ? host::MessageKind::Notice
                                                  : host::MessageKind::Refusal;
    host::tellUser(message, kind);
}

} // namespace sprite
