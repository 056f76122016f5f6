#pragma once

#include "editor/editor.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sprite {

class Console;

// The save question (Esc), the final-save name entry and the quick save ("s").
class SpriteSaveDialogs : public SaveDialogs {
public:
    using FinalScreen = std::function<void(const std::string& fileName)>;

    SpriteSaveDialogs(Console& console, const EditorSession& session, FinalScreen showFinalScreen);

    ResumeAt saveQuestion() override;
    ResumeAt quickSave() override;

    const std::string& fileName() const { return m_fileName; }
    const std::string& quickSaveFlag() const { return m_quickSaveFlag; }

private:
    // The cleared screen's name entry; ends the program (final screen or abort).
    [[noreturn]] void finalSaveDialog();
    // The common end of both saves. After a quick save it returns where editing
    // resumes; after a final save it returns only when the file could not be written.
    ResumeAt finishSave();
    // Runs the export writer; false, with the error's message in m_failure, if it failed.
    bool writeFile();
    std::string askLine(std::string_view prompt);
    ResumeAt resumeEditing(ResumeAt where);
    void blankFailureMessage();

    Console& m_console;
    const EditorSession& m_session;
    FinalScreen m_showFinalScreen;
    std::string m_fileName;
    std::string m_quickSaveFlag;
    std::string m_failure;                // the message of the last failed save
    std::size_t m_failureShownLength = 0; // of a quick save's failure still on row 19
};

} // namespace sprite
