#pragma once

#include "console/screen_mode.h"
#include "editor/editor_state.h"
#include "editor/sprite.h"

#include <functional>

namespace sprite {

class Console;

// Where editing goes on after a save dialog.
enum class ResumeAt {
    NextEditPass, // the question was cancelled
    GridPass,     // after a quick save, written or abandoned: the grid is redrawn first
};

// The dialogs that Esc and "s" hand over to. They end the program themselves when
// that is the answer; otherwise they say where editing resumes.
class SaveDialogs {
public:
    virtual ~SaveDialogs() = default;
    virtual ResumeAt saveQuestion() = 0;
    virtual ResumeAt quickSave() = 0;
};

// Everything the editor works on, created once when the grid-size chooser ends.
struct EditorSession {
    ScreenMode mode = ScreenMode::Screen13;
    float maxColour = 0;
    float chosenWidth = 0;  // set by the grid-size chooser
    float chosenHeight = 0; // set by the grid-size chooser
    Sprite sprite;          // created by the editor's set-up
    EditorState state;
};

// What one edit pass asks for next.
enum class PassResult { Next, SaveQuestion, QuickSave };

// The set-up drawing, done once: clears the screen, palette strip, sprite creation,
// banners (through drawBanners), help lines, preview and swatch frames.
void setUpEditor(Console& console, EditorSession& session, const std::function<void()>& drawBanners);
// The grid frame and lines, drawn at the start of every grid pass.
void drawGrid(Console& console, const EditorSession& session);
// One pass: clamps, redraws status line, cursor, marker and swatch, polls one key and
// carries out its command. Esc and "s" are returned for the caller to hand over.
PassResult editPass(Console& console, EditorSession& session);

// The editor from its set-up on. It never returns: the save dialogs end the program.
[[noreturn]] void runEditor(Console& console, EditorSession& session,
                            const std::function<void()>& drawBanners, SaveDialogs& dialogs);

} // namespace sprite
