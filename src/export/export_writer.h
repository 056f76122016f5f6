#pragma once

#include "console/screen_mode.h"
#include "editor/sprite_set.h"

#include <string>

namespace sprite {

struct Sprite;

// The set as BASIC source: the mode line; each sprite's DATA lines, array and loader, the
// four comments after the first sprite's DATA; then an example that draws the sprites side
// by side on one screen. A set of one sprite named "pic" gives the file of one sprite,
// whose every byte is fixed: one DATA line per row, four comments, the array, the loader
// and an example drawing loop.
class ExportWriter {
public:
    ExportWriter(ScreenMode mode, const SpriteSet& set)
        : m_mode(mode)
        , m_set(set)
    {
    }

    // The file of one sprite: a set of the sprite alone, named "pic".
    ExportWriter(ScreenMode mode, const Sprite& sprite);

    // The writer refers to a set it may own itself, so a copy would refer to the
    // original's.
    ExportWriter(const ExportWriter&) = delete;
    ExportWriter& operator=(const ExportWriter&) = delete;

    std::string text() const;

private:
    ScreenMode m_mode;
    SpriteSet m_ownSet;
    const SpriteSet& m_set;
};

} // namespace sprite
