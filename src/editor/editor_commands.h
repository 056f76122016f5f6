#pragma once

#include "editor/editor_keys.h"
#include "editor/editor_loop.h"

namespace sprite {

class Console;

// The editor's commands, each as its key carries it out: the screen changed with the
// session, the way the specified editor draws it. The loop (editor_loop.cpp) finds the
// command of a key in the key table and the mouse's events use the same pieces.
PassResult carryOut(Console& console, EditorSession& session, EditorCommand command);

// The pieces that the mouse shares with the keys.
void changeColour(Console& console, EditorState& state, float step);
void takeColour(Console& console, EditorState& state, float colour);
void moveCursor(Console& console, EditorSession& session, float cellsRight, float cellsDown);
// Paints the cell under the cursor as the space bar does; returns what changed.
CellChange paint(Console& console, EditorSession& session);
// The changes of a tool made to the current sprite, drawn, and kept as one step.
void useTool(Console& console, EditorSession& session, const std::vector<CellChange>& changes);
// A stroke under way becomes one undo step before anything else changes the set, so
// that every step is whole.
void finishStroke(EditorSession& session);

// The set's play in the preview: the next sprite when its time has come, and the end
// of the play, which shows the current sprite again.
void playOn(Console& console, EditorSession& session);
void stopPlaying(Console& console, EditorSession& session);

// The time between two sprites of the set in the preview: 8 a second.
inline constexpr int kPlayFrameMs = 125;

} // namespace sprite
