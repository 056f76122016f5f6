#pragma once

#include "console/screen_mode.h"
#include "editor/sprite_set.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprite {


// A recovery file holds a sprite that would otherwise be lost, in the exported file's
// format, when the program ends with changes that no save has written. Its name says what
// it is and when it was made: "sprite-recovered-20261223-154501.bas" for 15:45:01 on
// 23 December 2026, local time; a second one in the same second gets "-2" before the
// ".bas", and so on.
std::string recoveryFileName(const std::tm& localTime, int attempt);

// The folder of the program's state between runs, where a recovery file goes when the
// directory the program was started from takes none.
inline constexpr std::string_view kStateFolderName = "sprite-editor";

// Where the recovery file went, or why no place took one.
struct RecoveryOutcome {
    std::optional<std::string> path;
    // Each place that took no file, as the user would look for it (quoted for a
    // message), and why.
    struct Refusal {
        std::string place;
        std::string reason;
    };
    std::vector<Refusal> refusals;
    // The file's name and text, to be shown where no place took the file.
    std::string name;
    std::string bytes;
};

// Writes the sprite to a new recovery file in the first place that takes it: the
// directory the program was started from, then the program's state folder (host/paths.h)
// where the user has one, then a folder of its own made afresh in the system's
// temporary folder (host/private_folder.h), open to the user alone. The file is never
// one that existed, and under its name it is complete from its first moment.
RecoveryOutcome writeRecoveryFile(ScreenMode mode, const SpriteSet& set, std::time_t now);

// Writes the recovery file and says on standard error where it is and which places
// refused it, and why; where no place took it, the file's text itself goes to standard
// error between a "-----BEGIN <name>-----" and an "-----END <name>-----" line, for the
// user to copy from the terminal or the journal. Where standard error reaches nobody, a
// message box says the same, unless the user may not wait for one (the session ends).
// For the end of a run that leaves changes unsaved.
void keepUnsavedSprite(ScreenMode mode, const SpriteSet& set, bool userMayWait = true);

} // namespace sprite
