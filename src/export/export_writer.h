#pragma once

#include "console/screen_mode.h"

#include <string>

namespace sprite {

struct Sprite;

// The sprite as BASIC source: the mode line, one DATA line per row, four comments,
// the array, the loader and an example drawing loop.
class ExportWriter {
public:
    ExportWriter(ScreenMode mode, const Sprite& sprite)
        : m_mode(mode)
        , m_sprite(sprite)
    {
    }

    std::string text() const;

private:
    ScreenMode m_mode;
    const Sprite& m_sprite;
};

} // namespace sprite
