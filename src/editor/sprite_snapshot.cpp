/*
 * Copies the editor's set under one mutex, so a reader on another thread gets a whole set, and
 * reports nothing unsaved until start has given a mode.
 */
#include "editor/sprite_snapshot.h"

namespace sprite {

void SpriteSnapshot::start(ScreenMode mode, const SpriteSet& set, const SpriteSet& written)
{
    const std::lock_guard lock(m_mutex);
    m_mode = mode;
    m_now = set;
    m_written = written;
}

void SpriteSnapshot::edited(const SpriteSet& set)
{
    const std::lock_guard lock(m_mutex);
    if (m_now != set)
        m_now = set;
}

void SpriteSnapshot::written(const SpriteSet& set)
{
    const std::lock_guard lock(m_mutex);
    m_now = set;
    m_written = set;
}

std::optional<SpriteSnapshot::Unsaved> SpriteSnapshot::unsaved() const
{
    const std::lock_guard lock(m_mutex);
    if (!m_mode || m_now == m_written)
        return std::nullopt;
    return Unsaved{*m_mode, m_now};
}

bool SpriteSnapshot::keepOnce(const std::function<void()>& keep)
{
    // A mutex of its own, so keep can call unsaved without deadlock; it must not call keepOnce.
    const std::lock_guard lock(m_keeping);
    if (m_kept)
        return false;
    // Set before the call, so a keep that throws is not run again.
    m_kept = true;
    keep();
    return true;
}

} // namespace sprite
