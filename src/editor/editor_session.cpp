#include "editor/editor_session.h"

namespace sprite {

EditorSession::EditorSession(ScreenMode mode, GridSize size)
    : sprite(Sprite::create(size.width, size.height))
    , m_mode(mode)
    , m_maxColour(maxColourOf(mode))
    , m_writtenCells(sprite.cells)
{
}

} // namespace sprite
