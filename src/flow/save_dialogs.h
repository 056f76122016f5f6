#pragma once

#include "editor/editor_loop.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace sprite {

class Console;

// A final save that has written and closed its file, under the name as it was entered.
struct FinalSaveWritten {
    std::string fileName;
    friend bool operator==(const FinalSaveWritten&, const FinalSaveWritten&) = default;
};

// The user wants no save: "n" to the question, or an empty name at the final save.
struct EndWithoutSaving {
    friend bool operator==(const EndWithoutSaving&, const EndWithoutSaving&) = default;
};

// What the save question leads to: editing goes on, the run ends unsaved, or a final
// save wrote its file and the final screen follows.
using DialogOutcome = std::variant<ResumeAt, EndWithoutSaving, FinalSaveWritten>;

// The save question (Esc), the final-save name entry and the quick save ("s"). They
// return what the user chose and leave it to the run sequence to act on it. A save that
// writes its file marks the session's sprite written.
class SpriteSaveDialogs {
public:
    SpriteSaveDialogs(Console& console, EditorSession& session);

    DialogOutcome saveQuestion();
    // Written, failed or abandoned, editing resumes at a grid pass.
    ResumeAt quickSave();

private:
    // The cleared screen's name entry, asked again after each failed write, until a file
    // is written or the name is empty.
    DialogOutcome finalSaveDialog();
    // Runs the export writer; false, with the error's message in m_failure, if it failed.
    bool writeFile();
    std::string askLine(std::string_view prompt);
    void blankFailureMessage();

    Console& m_console;
    EditorSession& m_session;
    std::string m_fileName;
    std::string m_failure;                // the message of the last failed save
    std::size_t m_failureShownLength = 0; // of a quick save's failure still on row 19
};

} // namespace sprite
