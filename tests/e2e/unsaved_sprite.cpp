/*
 * Brings a fresh session to the state of one painted, unsaved cell, and later reads back the
 * recovery file the program left. A stage that does not appear ends the walk, and its failed
 * result goes to the caller with its report.
 */
#include "e2e/unsaved_sprite.h"

#include "e2e/screen_check.h"
#include "support/file_bytes.h"
#include "support/recovery_name.h"

namespace sprite::test {

::testing::AssertionResult paintOneCell(XSession& session, std::string_view framePrefix)
{
    const std::string prefix(framePrefix);
    if (auto shown =
            session.waitForFrame(320, 200, textAt(1, 2, "Select screen mode for sprite:", 15), prefix + "_menu");
        !shown)
        return shown;
    session.type("1");
    if (auto shown =
            session.waitForFrame(320, 200, textAt(1, 2, "Use the arrow keys to change the", 7), prefix + "_title");
        !shown)
        return shown;
    session.type("x");
    // Return accepts the chooser's starting size, 2 x 2, unchanged.
    session.key({"Return"});
    if (auto shown = session.waitForFrame(320, 200, textAt(1, 1, "Color: 0 - Pos: 1 , 1 ", 15), prefix + "_editor");
        !shown)
        return shown;
    session.type("] ");
    session.key({"Right"});
    return session.waitForFrame(320, 200, textAt(1, 1, "Color: 1 - Pos: 2 , 1 ", 15), prefix + "_painted");
}

std::string recoveredBytes(const std::filesystem::path& directory)
{
    std::string bytes;
    int found = 0;
    // The directory must exist, as the iterator throws otherwise.
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (isRecoveryFileName(entry.path().filename().string())) {
            ++found;
            bytes = fileBytes(entry.path());
        }
    }
    // A second recovery file is as wrong as none: both give an empty text, which fails a
    // comparison with kRecoveredStart.
    return found == 1 ? bytes : "";
}

} // namespace sprite::test
