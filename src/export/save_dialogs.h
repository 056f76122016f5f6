#pragma once

#include "editor/editor.h"

#include <functional>
#include <string>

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
    Console& m_console;
    const EditorSession& m_session;
    FinalScreen m_showFinalScreen;
    std::string m_fileName;
    std::string m_quickSaveFlag;
};

} // namespace sprite
