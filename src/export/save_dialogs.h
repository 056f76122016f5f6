#pragma once

#include "editor/editor.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sprite {

class Console;

// The save question (Esc), the final-save name entry and the quick save ("s").
class SpriteSaveDialogs : public SaveDialogs {
public:
    SpriteSaveDialogs(Console& console, const EditorSession& session);

    DialogOutcome saveQuestion() override;
    DialogOutcome quickSave() override;

    const std::string& fileName() const { return m_fileName; }
    // Whether the sprite holds changes that no save has written: it differs from what
    // the last save wrote, or, before any save, from the empty sprite.
    bool unsavedChanges() const;
    const std::string& quickSaveFlag() const { return m_quickSaveFlag; }

private:
    // The cleared screen's name entry, asked again after each failed write. Returns the
    // name once its file is written; an empty name ends the program.
    FinalSaveWritten finalSaveDialog();
    // The end of a quick save: the file written, or its failure shown on row 19.
    ResumeAt finishQuickSave();
    // Runs the export writer; false, with the error's message in m_failure, if it failed.
    bool writeFile();
    std::string askLine(std::string_view prompt);
    void blankFailureMessage();

    Console& m_console;
    const EditorSession& m_session;
    std::string m_fileName;
    std::string m_quickSaveFlag;
    std::string m_failure;                // the message of the last failed save
    std::size_t m_failureShownLength = 0; // of a quick save's failure still on row 19
    std::vector<float> m_writtenCells;    // the sprite's cells as the last save wrote them
};

} // namespace sprite
