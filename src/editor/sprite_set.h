#pragma once

#include "editor/sprite.h"

#include <string>
#include <vector>

namespace sprite {

// A sprite with the name its array has in the exported file.
struct NamedSprite {
    std::string name;
    Sprite sprite;
    friend bool operator==(const NamedSprite&, const NamedSprite&) = default;
};

// The sprites of one file, in the order the file loads them: never empty in the editor.
// A run starts with one sprite named "pic", whose file is the one-sprite file of old.
using SpriteSet = std::vector<NamedSprite>;

// The name of the one sprite that every run starts with, and that a file of one array
// has always had.
inline constexpr const char* kFirstSpriteName = "pic";

} // namespace sprite
