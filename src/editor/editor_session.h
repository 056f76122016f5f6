#pragma once

#include "console/screen_mode.h"
#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/sprite.h"
#include "editor/sprite_set.h"
#include "editor/sprite_snapshot.h"
#include "editor/sprite_tools.h"

#include <cstddef>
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

// A rectangle dragged with Ctrl (filled with Ctrl+Shift): from the cell where the button
// went down to the last grid cell the pointer crossed.
struct ShapeDrag {
    Cell from;
    Cell to;
    bool filled = false;
};

// The set playing in the preview (Ctrl+P): which sprite shows, and when the next one is
// due, on the console's clock.
struct Playing {
    std::size_t showing = 0;
    std::uint64_t nextFrameMs = 0;
};

// Everything the editor works on, made once when the grid-size chooser ends or the files
// are opened. The mode and its highest colour are fixed together, so a session always
// has a palette to draw; the set always holds at least one sprite, one of which is the
// current one that the grid shows.
class EditorSession {
public:
    // A set of one blank sprite named "pic", as every run without files starts.
    EditorSession(ScreenMode mode, GridSize size);
    // The opened set, as it was read; not empty.
    EditorSession(ScreenMode mode, SpriteSet opened);

    ScreenMode mode() const { return m_mode; }
    float maxColour() const { return m_maxColour; }

    Sprite& sprite() { return set[current].sprite; }
    const Sprite& sprite() const { return set[current].sprite; }
    const std::string& spriteName() const { return set[current].name; }

    // Whether the set holds changes that no save has written: it differs, in cells,
    // names, order or sizes, from the set last marked written, at first the set the
    // session began with.
    bool unsavedChanges() const { return set != m_written; }
    // The set as it is now is in a file: a save wrote it, or it was opened from one.
    void markWritten();

    // From now on the session copies its set into the snapshot after each edit and
    // each save, for the thread that keeps it when this one cannot.
    void leaveSnapshotsIn(SpriteSnapshot& snapshot);
    void leaveSnapshot() const;

    SpriteSet set;
    std::size_t current = 0;
    EditorState state;
    EditHistory history;
    std::optional<Stroke> stroke;
    std::optional<Playing> playing;
    // The second corner of the shapes and of a copy, the cursor being the first: a cell
    // of the current sprite, gone when another one becomes current.
    std::optional<Cell> mark;
    // What Ctrl+Insert or Shift+Delete copied last, for Shift+Insert into any sprite.
    std::optional<Clip> clip;
    // The cell that Space, a click, a drag or a Shift+click painted last, where a
    // Shift+click's line starts.
    std::optional<Cell> lastPainted;
    std::optional<ShapeDrag> shapeDrag;
    // A drag of the right button: the cell where it went down.
    std::optional<Cell> rightDragFrom;
    EditorView view;

private:
    ScreenMode m_mode;
    float m_maxColour;
    SpriteSet m_written;
    SpriteSnapshot* m_snapshot = nullptr;
};

} // namespace sprite
