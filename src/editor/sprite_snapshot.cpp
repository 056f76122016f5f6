/*
 * Guards the two copies with one mutex and the one-time keeping with another, so unsaved() can
 * still be called while keep runs.
 */
#include "editor/sprite_snapshot.h"

namespace sprite {

void SpriteSnapshot::start(ScreenMode mode, const Sprite& sprite, const std::vector<float>& writtenCells)
{
    const std::lock_guard lock(m_mutex);
    m_mode = mode;
    m_now = sprite;
    m_written = writtenCells;
}

void SpriteSnapshot::edited(const Sprite& sprite)
{
    const std::lock_guard lock(m_mutex);
    if (m_now.cells != sprite.cells)
        m_now = sprite;
}

void SpriteSnapshot::written(const Sprite& sprite)
{
    const std::lock_guard lock(m_mutex);
    m_now = sprite;
    m_written = sprite.cells;
}

std::optional<SpriteSnapshot::Unsaved> SpriteSnapshot::unsaved() const
{
    const std::lock_guard lock(m_mutex);
    // Before start() there is no mode, so nothing counts as unsaved.
    if (!m_mode || m_now.cells == m_written)
        return std::nullopt;
    return Unsaved{*m_mode, m_now};
}

bool SpriteSnapshot::keepOnce(const std::function<void()>& keep)
{
    const std::lock_guard lock(m_keeping);
    if (m_kept)
        return false;
    // Set before keep runs, so a keep that throws is not run again.
    m_kept = true;
    keep();
    return true;
}

} // namespace sprite
