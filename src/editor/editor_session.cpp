/*
 * Pairs the live sprite with the cells last written, and passes edits and saves on to a snapshot
 * once one is attached.
 */
#include "editor/editor_session.h"

namespace sprite {

EditorSession::EditorSession(ScreenMode mode, GridSize size)
    : sprite(Sprite::create(size.width, size.height))
    , m_mode(mode)
    , m_maxColour(maxColourOf(mode))
    , m_writtenCells(sprite.cells)
{
}

void EditorSession::markWritten()
{
    m_writtenCells = sprite.cells;
    if (m_snapshot)
        m_snapshot->written(sprite);
}

void EditorSession::leaveSnapshotsIn(SpriteSnapshot& snapshot)
{
    m_snapshot = &snapshot;
    // Changes made before this call still count as unsaved, since the older written cells go
    // along.
    snapshot.start(m_mode, sprite, m_writtenCells);
}

void EditorSession::leaveSnapshot() const
{
    if (m_snapshot)
        m_snapshot->edited(sprite);
}

} // namespace sprite
