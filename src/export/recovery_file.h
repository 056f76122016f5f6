#pragma once

#include "console/screen_mode.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprite {

struct Sprite;

// A recovery file holds a sprite that would otherwise be lost, in the exported file's
// format, when the program ends with changes that no save has written. Its name says what
// it is and when it was made: "sprite-recovered-20261223-154501.bas" for 15:45:01 on
// 23 December 2026, local time; a second one in the same second gets "-2" before the
// ".bas", and so on.
std::string recoveryFileName(const std::tm& localTime, int attempt);

// The folder of the program's state between runs, where a recovery file goes when the
// directory the program was started from takes none.
inline constexpr std::string_view kStateFolderName = "sprite-editor";

// Where a recovery file goes, in this order: the directory the program was started from
// (""), then the program's state folder (host/paths.h) where the user has one.
std::vector<std::string> recoveryDirectories();

// Where the recovery file went, or why none could be written.
struct RecoveryOutcome {
    std::optional<std::string> path;
    std::string failure;
};

// Writes the sprite to a new recovery file, created exclusively so that nothing is ever
// replaced, in the first place that takes it.
RecoveryOutcome writeRecoveryFile(ScreenMode mode, const Sprite& sprite, std::time_t now);

// Writes the recovery file and says on standard error where it is, or that the sprite
// could not be kept. For the end of a run that leaves changes unsaved.
void keepUnsavedSprite(ScreenMode mode, const Sprite& sprite);

} // namespace sprite
