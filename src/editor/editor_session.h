#pragma once

#include "console/screen_mode.h"
#include "editor/editor_state.h"
#include "editor/sprite.h"

namespace sprite {

// Everything the editor works on, made once when the grid-size chooser ends. The mode
// and its highest colour are fixed together, so a session always has a palette to
// draw; the sprite starts with every cell 0.
class EditorSession {
public:
    EditorSession(ScreenMode mode, GridSize size);

    ScreenMode mode() const { return m_mode; }
    float maxColour() const { return m_maxColour; }

    Sprite sprite;
    EditorState state;

private:
    ScreenMode m_mode;
    float m_maxColour;
};

} // namespace sprite
