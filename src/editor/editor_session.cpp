/*
 * Sets up a session's sprites, keeps a copy of them as last written, and reports changes to a
 * snapshot once one is attached.
 */
#include "editor/editor_session.h"

#include <utility>

namespace sprite {

EditorSession::EditorSession(ScreenMode mode, GridSize size)
    : EditorSession(mode, SpriteSet{NamedSprite{kFirstSpriteName, Sprite::create(size.width, size.height)}})
{
}

// m_written copies the member set, declared before it, because opened is already moved from.
EditorSession::EditorSession(ScreenMode mode, SpriteSet opened)
    : set(std::move(opened))
    , m_mode(mode)
    , m_maxColour(maxColourOf(mode))
    , m_written(set)
{
}

void EditorSession::markWritten()
{
    m_written = set;
    if (m_snapshot)
        m_snapshot->written(set);
}

void EditorSession::leaveSnapshotsIn(SpriteSnapshot& snapshot)
{
    // Only the address is kept, so the snapshot must outlive these calls.
    m_snapshot = &snapshot;
    snapshot.start(m_mode, set, m_written);
}

void EditorSession::leaveSnapshot() const
{
    if (m_snapshot)
        m_snapshot->edited(set);
}

} // namespace sprite
