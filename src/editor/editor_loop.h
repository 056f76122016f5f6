#pragma once

#include "editor/editor_session.h"

namespace sprite {

class Console;

// Where editing goes on when the editor's loop starts again.
enum class ResumeAt {
    NextEditPass, // straight on with the next pass, as after a cancelled save question
    GridPass,     // the grid is drawn first, as at the start and after a quick save
};

// What one edit pass asks for next: another pass, or what the user asked for that the
// editor leaves to the run: the save question (Esc) or a quick save ("s").
enum class PassResult { Next, SaveQuestion, QuickSave };

// Paints a sprite's cells into the set-up screen, the session's sprite and the preview,
// each as the paint command would; the cursor and colour are left as they were.
void paintCells(Console& console, EditorSession& session, const Sprite& cells);
// One pass: clamps, redraws status line, cursor, marker and swatch, polls one key and
// carries out its command. Esc and "s" are returned for the caller to hand over.
PassResult editPass(Console& console, EditorSession& session);

// The editor's key loop on the set-up screen, from where it resumes until Esc or "s";
// returns which of the two it was, with the session as the user left it. A close request
// while it runs is an Esc.
PassResult runEditor(Console& console, EditorSession& session, ResumeAt from = ResumeAt::GridPass);

} // namespace sprite
