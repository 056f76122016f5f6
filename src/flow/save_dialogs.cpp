#include "flow/save_dialogs.h"

#include "console/console.h"
#include "editor/editor_screen.h"
#include "export/export_writer.h"

namespace sprite {

namespace {

constexpr int kMessageRow = 19;
constexpr std::string_view kFinalSavePrompt = "Enter filename, or <none> to abort:";

std::string upperCased(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

SpriteSaveDialogs::SpriteSaveDialogs(Console& console, EditorSession& session)
    : m_console(console)
    , m_session(session)
{
}

DialogOutcome SpriteSaveDialogs::saveQuestion()
{
    blankFailureMessage();
    m_console.setTextPosition(kPromptRow, 1);
    const std::string answer = upperCased(askLine("Save file? (y/n/c) "));
    if (answer == "N")
        return EndWithoutSaving{};
    if (answer == "Y")
        return finalSaveDialog();
    return ResumeAt::NextEditPass;
}

// An empty name abandons the quick save; a failure is shown on row 19 until the next
// dialog starts.
ResumeAt SpriteSaveDialogs::quickSave()
{
    blankFailureMessage();
    m_console.setTextPosition(kPromptRow, 1);
    m_fileName = askLine("Filename: ");
    if (!m_fileName.empty() && !writeFile()) {
        m_console.setTextPosition(kMessageRow, 1);
        m_console.printText(m_failure);
        m_failureShownLength = m_failure.size();
    }
    return ResumeAt::GridPass;
}

DialogOutcome SpriteSaveDialogs::finalSaveDialog()
{
    m_console.clearScreen();
    m_console.printText(kFinalSavePrompt, true);
    for (;;) {
        m_fileName = askLine("");
        if (m_fileName.empty()) {
            m_console.printText("Save aborted!", true);
            return EndWithoutSaving{};
        }
        if (writeFile())
            return FinalSaveWritten{m_fileName};
        // Writing failed. The screen is laid out as after a first failure whatever went
        // before: the prompt, the name that failed, its message, and the new entry on
        // row 4, where the final screen puts the name that is finally written.
        m_console.clearScreen();
        m_console.printText(kFinalSavePrompt, true);
        m_console.printText(m_fileName, true);
        m_console.printText(m_failure, true);
    }
}

bool SpriteSaveDialogs::writeFile()
{
    // A failing save must not cost the sprite: the failure is caught around the save
    // alone and shown, so the user can try another name. The exporter makes the bytes;
    // the console's save applies the program's name rules and error numbers and hands
    // them to the host's one replace operation, which leaves an existing file of that
    // name as it was when it fails.
    const std::string bytes = ExportWriter(m_session.mode(), m_session.set).text();
    try {
        m_console.saveFile(m_fileName, bytes);
    } catch (const RunTimeError& error) {
        m_failure = error.what();
        return false;
    }
    m_session.markWritten();
    return true;
}

std::string SpriteSaveDialogs::askLine(std::string_view prompt)
{
    // While a question waits for its answer, closing the window must neither end the
    // program nor type an Esc into the answer.
    const ScopedCloseAction closeIgnored(m_console, CloseAction::Ignore);
    return m_console.lineInput(prompt);
}

void SpriteSaveDialogs::blankFailureMessage()
{
    if (m_failureShownLength == 0)
        return;
    m_console.setTextPosition(kMessageRow, 1);
    m_console.printText(std::string(m_failureShownLength, ' '));
    m_failureShownLength = 0;
}

} // namespace sprite
