#pragma once

#include "editor/editor_session.h"

#include <string>
#include <variant>

namespace sprite {

class Console;

// Where editing goes on after a save dialog.
enum class ResumeAt {
    NextEditPass, // the question was cancelled
    GridPass,     // after a quick save, written or abandoned: the grid is redrawn first
};

// A final save that has written and closed its file, under the name as it was entered.
struct FinalSaveWritten {
    std::string fileName;
    friend bool operator==(const FinalSaveWritten&, const FinalSaveWritten&) = default;
};

// What a save dialog leads to: editing goes on, or the editor's run is over.
using DialogOutcome = std::variant<ResumeAt, FinalSaveWritten>;

// The dialogs that Esc and "s" hand over to. They end the program themselves when no
// save is wanted; otherwise they say where editing resumes or which file a final save
// wrote.
class SaveDialogs {
public:
    virtual ~SaveDialogs() = default;
    virtual DialogOutcome saveQuestion() = 0;
    virtual DialogOutcome quickSave() = 0;
};

// What one edit pass asks for next.
enum class PassResult { Next, SaveQuestion, QuickSave };

// The set-up drawing, done once: clears the screen, palette strip, help lines, preview
// and swatch frames. The banners' corner (x 260 to 311, y 0 to 11) is left empty for the
// run sequence to draw in before editing starts.
void setUpEditor(Console& console, EditorSession& session);
// Paints a sprite's cells into the set-up screen, the session's sprite and the preview,
// each as the paint command would; the cursor and colour are left as they were.
void paintCells(Console& console, EditorSession& session, const Sprite& cells);
// The grid frame and lines, drawn at the start of every grid pass.
void drawGrid(Console& console, const EditorSession& session);
// One pass: clamps, redraws status line, cursor, marker and swatch, polls one key and
// carries out its command. Esc and "s" are returned for the caller to hand over.
PassResult editPass(Console& console, EditorSession& session);

// The editor's key loop on the set-up screen, until a final save has written its file;
// returns that file's name. The save dialogs end the program when no save is wanted.
std::string runEditor(Console& console, EditorSession& session, SaveDialogs& dialogs);

} // namespace sprite
