#pragma once

#include "console/screen_mode.h"
#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/sprite.h"
#include "editor/sprite_snapshot.h"

#include <optional>
#include <vector>

namespace sprite {

// A drag of the left button under way: the cell the pointer was over last, which may lie
// off the grid, and the cells painted so far, which become one undo step when the
// button comes up.
struct Stroke {
    int lastCellX = 0;
    int lastCellY = 0;
    std::vector<CellChange> changes;
};

// Everything the editor works on, made once when the grid-size chooser ends. The mode
// and its highest colour are fixed together, so a session always has a palette to
// draw; the sprite starts with every cell 0.
class EditorSession {
public:
    EditorSession(ScreenMode mode, GridSize size);

    ScreenMode mode() const { return m_mode; }
    float maxColour() const { return m_maxColour; }

    // Whether the sprite holds changes that no save has written: it differs from the
    // cells last marked written, at first the empty sprite.
    bool unsavedChanges() const { return sprite.cells != m_writtenCells; }
    // The sprite as it is now is in a file: a save wrote it, or it was opened from one.
    void markWritten();

    // From now on the session copies its sprite into the snapshot after each edit and
    // each save, for the thread that keeps it when this one cannot.
    void leaveSnapshotsIn(SpriteSnapshot& snapshot);
    void leaveSnapshot() const;

    Sprite sprite;
    EditorState state;
    EditHistory history;
    std::optional<Stroke> stroke;

private:
    ScreenMode m_mode;
    float m_maxColour;
    std::vector<float> m_writtenCells;
    SpriteSnapshot* m_snapshot = nullptr;
};

} // namespace sprite
